// Walking the essence of a track file by its KLV packets: SMPTE 336M (keys and BER lengths), SMPTE
// 377M (partition packs and the byte counts that follow them, KLV fill), SMPTE 379M (essence elements).
#include "mxf/EssenceRecovery.h"

#include <algorithm>
#include <array>
#include <optional>

#include <boost/throw_exception.hpp>

#include "mxf/Dictionary.h"
#include "mxf/HeaderMetadataReader.h"
#include "mxf/InputFile.h"
#include "mxf/MxfFormatError.h"

namespace vantrel::mxf {

namespace {

// A key and a one-byte BER length: the smallest KLV header.
constexpr std::uint64_t kSmallestHeader = 17;

enum class PartitionKind : std::uint8_t { Header = 0x02, Body = 0x03 };

// Partition packs: 060e2b34.02050101.0d010201.01 kk ss 00, kk 02 header, 03 body, 04 footer.
bool IsPartitionPack(const Ul& key, PartitionKind kind) {
    static constexpr std::array<std::uint8_t, 13> kPrefix{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01,
                                                          0x01, 0x0d, 0x01, 0x02, 0x01, 0x01};
    return std::equal(kPrefix.begin(), kPrefix.end(), key.begin()) && key[13] == static_cast<std::uint8_t>(kind) &&
           key[14] >= 1 && key[14] <= 4;
}

// Fill of either version of the key (byte 7), as writers differ there.
bool IsFill(const Ul& key) {
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i != 7 && key[i] != dict::KlvFill.ul[i]) {
            return false;
        }
    }
    return true;
}

std::uint64_t BigEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

struct Packet {
    Ul key{};
    std::uint64_t headerSize = 0;
    std::uint64_t length = 0;
    std::uint64_t End(std::uint64_t offset) const { return offset + headerSize + length; }
};

// The KLV packet at `offset` when its key and length are there and its value ends within the file.
std::optional<Packet> PacketAt(InputFile& file, std::uint64_t offset) {
    const std::uint64_t size = file.Size();
    if (offset > size || size - offset < kSmallestHeader) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kSmallestHeader + 8> head{};
    const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), size - offset));
    file.Read(offset, head.data(), available);
    Packet packet;
    std::copy_n(head.begin(), 16, packet.key.begin());
    const std::uint8_t first = head[16];
    std::size_t berBytes = 0;
    if (first < 0x80) {
        packet.length = first;
    } else {
        berBytes = first & 0x7fu;
        if (berBytes == 0 || berBytes > 8 || kSmallestHeader + berBytes > available) {
            return std::nullopt;
        }
        packet.length = BigEndian(head.data() + kSmallestHeader, berBytes);
    }
    packet.headerSize = kSmallestHeader + berBytes;
    if (packet.length > size - offset - packet.headerSize) {
        return std::nullopt;
    }
    return packet;
}

// Where the partition pack at `offset` and the header metadata and index it announces end; nothing when
// they run past the file.
std::optional<std::uint64_t> PartitionEnd(InputFile& file, std::uint64_t offset, const Packet& pack) {
    // HeaderByteCount and IndexByteCount follow the versions, KAG size and three partition offsets.
    constexpr std::size_t kCountsAt = 32;
    if (pack.length < kCountsAt + 16) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> counts{};
    file.Read(offset + pack.headerSize + kCountsAt, counts.data(), counts.size());
    const std::uint64_t headerBytes = BigEndian(counts.data(), 8);
    const std::uint64_t indexBytes = BigEndian(counts.data() + 8, 8);
    const std::uint64_t end = pack.End(offset);
    if (headerBytes > file.Size() - end || indexBytes > file.Size() - end - headerBytes) {
        return std::nullopt;
    }
    return end + headerBytes + indexBytes;
}

// The header partition pack at the start of the file, and where what it announces ends.
struct HeaderPartition {
    Packet pack;
    std::uint64_t end = 0;
};

HeaderPartition ReadHeaderPartition(InputFile& file) {
    const std::optional<Packet> header = PacketAt(file, 0);
    if (!header || !IsPartitionPack(header->key, PartitionKind::Header)) {
        BOOST_THROW_EXCEPTION(MxfFormatError(file.Path(), 0, "the file does not begin with a header partition pack"));
    }
    const std::optional<std::uint64_t> end = PartitionEnd(file, 0, *header);
    if (!end) {
        BOOST_THROW_EXCEPTION(MxfFormatError(file.Path(), 0, "the header partition runs past the end of the file",
                                             MxfFormatError::Fault::Truncated));
    }
    return {*header, *end};
}

}  // namespace

HeaderMetadataReader ReadHeaderMetadata(const std::string& path) {
    InputFile file(path);
    const HeaderPartition header = ReadHeaderPartition(file);
    const std::uint64_t start = header.pack.End(0);
    const std::vector<std::uint8_t> bytes = file.ReadAt(start, header.end - start, "the header metadata");
    return HeaderMetadataReader(ByteReader(bytes, start, path));
}

RecoveredEssence RecoverEssence(const std::string& path, const Ul& essenceKey, const FrameOpener& open) {
    InputFile file(path);
    const std::uint64_t start = ReadHeaderPartition(file).end;
    RecoveredEssence essence;
    essence.essenceStart = start;
    essence.end = start;
    std::uint64_t offset = start;
    while (const std::optional<Packet> packet = PacketAt(file, offset)) {
        if (IsFill(packet->key)) {
            offset = packet->End(offset);
            continue;
        }
        if (IsPartitionPack(packet->key, PartitionKind::Body)) {
            const std::optional<std::uint64_t> end = PartitionEnd(file, offset, *packet);
            if (!end) {
                break;
            }
            offset = *end;
            continue;
        }
        if (packet->key != essenceKey) {
            break;
        }
        std::vector<std::uint8_t> value(static_cast<std::size_t>(packet->length));
        file.Read(offset + packet->headerSize, value.data(), value.size());
        std::optional<std::vector<std::uint8_t>> frame = open(std::move(value), essence.frames.size());
        if (!frame) {
            break;
        }
        if (essence.frames.empty()) {
            essence.firstFrame = *frame;
        }
        essence.frames.push_back({offset, packet->length});
        offset = packet->End(offset);
        essence.end = offset;
        essence.lastFrame = std::move(*frame);
    }
    return essence;
}

}  // namespace vantrel::mxf
