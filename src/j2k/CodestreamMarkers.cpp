// JPEG 2000 codestream main header, ISO/IEC 15444-1 A.4 (SOC), A.5.1 (SIZ), A.6.1 (COD), A.6.4 (QCD).
#include "j2k/CodestreamMarkers.h"

#include "base/Exception.h"

namespace vantrel::j2k {

namespace {

constexpr std::uint16_t kSoc = 0xff4f;
constexpr std::uint16_t kSiz = 0xff51;
constexpr std::uint16_t kCod = 0xff52;
constexpr std::uint16_t kQcd = 0xff5c;
constexpr std::uint16_t kSot = 0xff90;
constexpr std::uint16_t kEoc = 0xffd9;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool ParseSiz(const std::uint8_t* body, std::size_t size, J2kMainHeader& header, std::string& error) {
    if (size < 36) {
        error = "the SIZ marker segment is too short";
        return false;
    }
    header.rsiz = U16(body);
    header.xsiz = U32(body + 2);
    header.ysiz = U32(body + 6);
    header.xOsiz = U32(body + 10);
    header.yOsiz = U32(body + 14);
    header.xTsiz = U32(body + 18);
    header.yTsiz = U32(body + 22);
    header.xTOsiz = U32(body + 26);
    header.yTOsiz = U32(body + 30);
    header.csiz = U16(body + 34);
    if (header.csiz == 0 || size != 36 + 3 * static_cast<std::size_t>(header.csiz)) {
        error = "the SIZ marker segment's length does not fit its " + std::to_string(header.csiz) + " components";
        return false;
    }
    header.components.clear();
    for (std::size_t i = 0; i < header.csiz; ++i) {
        const std::uint8_t* component = body + 36 + 3 * i;
        header.components.push_back({component[0], component[1], component[2]});
    }
    if (header.xsiz <= header.xOsiz || header.ysiz <= header.yOsiz) {
        error = "the SIZ marker segment describes an empty image";
        return false;
    }
    return true;
}

}  // namespace

std::optional<J2kMainHeader> ParseJ2kMainHeader(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (data == nullptr || size < 4 || U16(data) != kSoc) {
        error = "the codestream does not start with an SOC marker";
        return std::nullopt;
    }
    if (U16(data + 2) != kSiz) {
        error = "the SOC marker is not followed by a SIZ marker segment";
        return std::nullopt;
    }
    J2kMainHeader header;
    bool haveSiz = false;
    bool haveCod = false;
    bool haveQcd = false;
    std::size_t position = 2;
    while (position + 2 <= size) {
        const std::uint16_t marker = U16(data + position);
        if (marker == kSot || marker == kEoc) {
            break;
        }
        if (marker < 0xff00) {
            error = "a marker is expected at byte " + std::to_string(position) + " of the main header";
            return std::nullopt;
        }
        if (position + 4 > size) {
            error = "the main header ends inside a marker segment";
            return std::nullopt;
        }
        const std::size_t length = U16(data + position + 2);
        if (length < 2 || position + 2 + length > size) {
            error = "a marker segment at byte " + std::to_string(position) + " runs past the codestream";
            return std::nullopt;
        }
        const std::uint8_t* body = data + position + 4;
        const std::size_t bodySize = length - 2;
        if (marker == kSiz) {
            if (!ParseSiz(body, bodySize, header, error)) {
                return std::nullopt;
            }
            haveSiz = true;
        } else if (marker == kCod && !haveCod) {
            header.codingStyleDefault.assign(body, body + bodySize);
            haveCod = true;
        } else if (marker == kQcd && !haveQcd) {
            header.quantizationDefault.assign(body, body + bodySize);
            haveQcd = true;
        }
        position += 2 + length;
    }
    if (!haveSiz || !haveCod || !haveQcd) {
        error = std::string("the main header has no ") +
                (!haveSiz   ? "SIZ"
                 : !haveCod ? "COD"
                            : "QCD") +
                " marker segment";
        return std::nullopt;
    }
    return header;
}

std::array<std::int64_t, 3> ComponentSizes(const std::uint8_t* codestream, std::size_t size) {
    const auto read16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(codestream[at] << 8 | codestream[at + 1]);
    };
    const auto malformed = [](const char* what) {
        BOOST_THROW_EXCEPTION(base::Exception(std::string("Not a codestream of the cinema profile: ") + what));
    };
    if (codestream == nullptr || size < 4 || read16(0) != 0xFF4F) {
        malformed("no SOC marker");
    }
    // The main header's marker segments up to the first tile-part.
    std::size_t at = 2;
    while (at + 4 <= size && read16(at) != 0xFF90) {
        at += 2 + read16(at + 2);
    }
    std::array<std::int64_t, 3> sizes{};
    std::size_t tilePart = 0;
    for (; at + 12 <= size && read16(at) == 0xFF90; ++tilePart) {
        const std::uint32_t length = read16(at + 6) << 16 | read16(at + 8);
        if (length < 14 || length > size - at) {
            malformed("a tile-part length runs past the end");
        }
        sizes[tilePart % 3] += length;
        at += length;
    }
    if (tilePart == 0 || at + 2 != size || read16(at) != 0xFFD9) {
        malformed("the tile-parts do not end at an EOC marker");
    }
    return sizes;
}

}  // namespace vantrel::j2k
