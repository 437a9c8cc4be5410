#include "support/MxfTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vantrel::mxf::test {

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t U32(const std::uint8_t* p) { return static_cast<std::uint32_t>(U16(p)) << 16 | U16(p + 2); }
std::uint64_t U64(const std::uint8_t* p) { return static_cast<std::uint64_t>(U32(p)) << 32 | U32(p + 4); }

Bytes Slice(const Bytes& file, std::uint64_t offset, std::uint64_t size) {
    if (offset + size > file.size()) {
        ADD_FAILURE() << "slice past the end of the file";
        return {};
    }
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
                 file.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

std::vector<Packet> ReadPackets(const Bytes& file) {
    std::vector<Packet> packets;
    std::uint64_t offset = 0;
    while (offset < file.size()) {
        if (offset + 17 > file.size()) {
            ADD_FAILURE() << "truncated KLV key at " << offset;
            break;
        }
        Packet packet{};
        packet.offset = offset;
        std::copy(file.begin() + static_cast<std::ptrdiff_t>(offset),
                  file.begin() + static_cast<std::ptrdiff_t>(offset + 16), packet.key.begin());
        const std::uint8_t first = file[offset + 16];
        if (first < 0x80) {
            ADD_FAILURE() << "short-form BER at " << offset;
            break;
        }
        const std::size_t count = first & 0x7f;
        if (count == 0 || count > 8 || offset + 17 + count > file.size()) {
            ADD_FAILURE() << "bad BER at " << offset;
            break;
        }
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < count; ++i) {
            length = length << 8 | file[offset + 17 + i];
        }
        packet.berSize = 1 + count;
        packet.valueOffset = offset + 16 + packet.berSize;
        packet.length = length;
        if (packet.valueOffset + length > file.size()) {
            ADD_FAILURE() << "KLV value past the end of the file at " << offset;
            break;
        }
        packets.push_back(packet);
        offset = packet.valueOffset + length;
    }
    return packets;
}

std::vector<Item> ReadItems(const Bytes& file, const Packet& packet) {
    std::vector<Item> items;
    std::uint64_t position = packet.valueOffset;
    const std::uint64_t end = packet.valueOffset + packet.length;
    while (position < end) {
        if (position + 4 > end) {
            ADD_FAILURE() << "truncated local set item at " << position;
            break;
        }
        const std::uint16_t tag = U16(&file[position]);
        const std::uint16_t size = U16(&file[position + 2]);
        if (position + 4 + size > end) {
            ADD_FAILURE() << "local set item past its set at " << position;
            break;
        }
        items.push_back({tag, Slice(file, position + 4, size)});
        position += 4 + size;
    }
    return items;
}

const Item* FindItem(const std::vector<Item>& items, std::uint16_t tag) {
    for (const Item& item : items) {
        if (item.tag == tag) {
            return &item;
        }
    }
    return nullptr;
}

Uuid ParseUuid(const std::string& text) {
    Uuid uuid{};
    std::size_t byte = 0;
    for (std::size_t i = 0; i + 1 < text.size() && byte < uuid.size();) {
        if (text[i] == '-') {
            ++i;
            continue;
        }
        uuid[byte++] = static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return uuid;
}

std::optional<std::filesystem::path> SharedFixture(const std::string& name) {
    const std::filesystem::path fixture = SharedDirectory() / "fixtures" / name;
    if (!std::filesystem::is_directory(fixture)) {
        return std::nullopt;
    }
    return fixture;
}

std::optional<std::filesystem::path> ReferenceDirectory() { return SharedFixture("interop-reference"); }

Bytes WavSamples(const std::filesystem::path& path) {
    const Bytes wav = ReadFile(path);
    if (wav.size() < 12 || std::string(wav.begin(), wav.begin() + 4) != "RIFF" ||
        std::string(wav.begin() + 8, wav.begin() + 12) != "WAVE") {
        ADD_FAILURE() << path << " is not a WAV file";
        return {};
    }
    std::size_t position = 12;
    while (position + 8 <= wav.size()) {
        const std::string id(wav.begin() + static_cast<std::ptrdiff_t>(position),
                             wav.begin() + static_cast<std::ptrdiff_t>(position + 4));
        const std::uint32_t size =
            static_cast<std::uint32_t>(wav[position + 4]) | static_cast<std::uint32_t>(wav[position + 5]) << 8 |
            static_cast<std::uint32_t>(wav[position + 6]) << 16 | static_cast<std::uint32_t>(wav[position + 7]) << 24;
        if (id == "data") {
            return Slice(wav, position + 8, size);
        }
        position += 8 + size + (size & 1);
    }
    ADD_FAILURE() << path << " has no data chunk";
    return {};
}

Bytes FakeCodestream(std::uint32_t width, std::uint32_t height, std::size_t padding) {
    Bytes bytes;
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v >> 16));
        u16(static_cast<std::uint16_t>(v));
    };
    u16(0xff4f);  // SOC
    u16(0xff51);  // SIZ
    u16(47);
    u16(3);  // Rsiz: 2K cinema
    u32(width);
    u32(height);
    u32(0);
    u32(0);
    u32(width);
    u32(height);
    u32(0);
    u32(0);
    u16(3);
    for (int i = 0; i < 3; ++i) {
        bytes.insert(bytes.end(), {0x0b, 0x01, 0x01});
    }
    u16(0xff52);  // COD: the cinema profile's, as in the reference codestreams
    u16(18);
    bytes.insert(bytes.end(),
                 {0x01, 0x04, 0x00, 0x01, 0x01, 0x05, 0x03, 0x03, 0x00, 0x00, 0x77, 0x88, 0x88, 0x88, 0x88, 0x88});
    u16(0xff5c);  // QCD: scalar derived, 2 guard bits
    u16(5);
    bytes.insert(bytes.end(), {0x42, 0x97, 0x20});
    u16(0xff90);  // SOT: one tile-part holding `padding` bytes of "data"
    u16(10);
    u16(0);
    u32(static_cast<std::uint32_t>(12 + 2 + padding));
    bytes.push_back(0);
    bytes.push_back(1);
    u16(0xff93);  // SOD
    bytes.insert(bytes.end(), padding, 0);
    u16(0xffd9);  // EOC
    return bytes;
}

}  // namespace vantrel::mxf::test
