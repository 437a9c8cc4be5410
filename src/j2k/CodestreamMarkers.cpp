// JPEG 2000 codestream main header, ISO/IEC 15444-1 A.4 (SOC), A.5.1 (SIZ), A.6.1 (COD), A.6.4 (QCD).
#include "j2k/CodestreamMarkers.h"

#include <string>

#include "base/Exception.h"

namespace vantrel::j2k {

namespace {

using namespace marker;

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

bool CodestreamLayout::Has(std::uint16_t marker) const {
    for (const MarkerSegment& segment : mainHeader) {
        if (segment.marker == marker) {
            return true;
        }
    }
    return false;
}

CodestreamLayout ReadCodestream(const std::uint8_t* data, std::size_t size) {
    const auto malformed = [](const std::string& what, std::size_t at) {
        BOOST_THROW_EXCEPTION(base::Exception("read the codestream", what + " (byte " + std::to_string(at) + ")"));
    };
    std::string error;
    std::optional<J2kMainHeader> header = ParseJ2kMainHeader(data, size, error);
    if (!header) {
        malformed(error, 0);
    }
    CodestreamLayout layout;
    layout.header = std::move(*header);
    layout.mainHeader.push_back({kSoc, 0, 2});
    std::size_t at = 2;
    // ParseJ2kMainHeader has checked every segment's length up to the first SOT or EOC.
    while (at + 4 <= size && U16(data + at) != kSot && U16(data + at) != kEoc) {
        const std::uint16_t marker = U16(data + at);
        const std::size_t length = U16(data + at + 2);
        const std::uint8_t* body = data + at + 4;
        const std::size_t bodySize = length - 2;
        layout.mainHeader.push_back({marker, at, 2 + length});
        if (marker == kTlm && bodySize >= 2) {
            layout.stlm = body[1];
            const std::size_t indexBytes = (layout.stlm >> 4) & 3;
            const std::size_t lengthBytes = (layout.stlm >> 6) & 1 ? 4 : 2;
            for (std::size_t p = 2; p + indexBytes + lengthBytes <= bodySize; p += indexBytes + lengthBytes) {
                std::uint32_t tile = 0;
                for (std::size_t k = 0; k < indexBytes; ++k) {
                    tile = tile << 8 | body[p + k];
                }
                const std::uint8_t* value = body + p + indexBytes;
                layout.tileLengths.emplace_back(tile, lengthBytes == 4 ? U32(value) : U16(value));
            }
        }
        at += 2 + length;
    }
    const std::vector<std::uint8_t>& cod = layout.header.codingStyleDefault;
    if (cod.size() >= 10) {
        layout.scod = cod[0];
        layout.progression = cod[1];
        layout.layers = U16(cod.data() + 2);
        layout.mct = cod[4];
        layout.levels = cod[5];
        layout.blockWidthExponent = cod[6];
        layout.blockHeightExponent = cod[7];
        layout.blockStyle = cod[8];
        layout.transform = cod[9];
        if (layout.scod & 1) {
            layout.precincts.assign(cod.begin() + 10, cod.end());
        }
    }
    const std::vector<std::uint8_t>& qcd = layout.header.quantizationDefault;
    if (!qcd.empty()) {
        layout.sqcd = qcd[0];
        if ((layout.sqcd & 0x1f) == 2) {
            for (std::size_t p = 1; p + 2 <= qcd.size(); p += 2) {
                layout.steps.push_back(U16(qcd.data() + p));
            }
        }
    }
    while (at + 2 <= size && U16(data + at) == kSot) {
        if (at + 12 > size) {
            malformed("the codestream ends inside an SOT marker segment", at);
        }
        const TilePartHeader part{at, U16(data + at + 4), U32(data + at + 6), data[at + 10], data[at + 11]};
        if (part.length < 14 || part.length > size - at) {
            malformed("a tile-part length of " + std::to_string(part.length) + " runs past the end", at);
        }
        layout.tileParts.push_back(part);
        at += part.length;
    }
    layout.endsWithEoc = at + 2 == size && U16(data + at) == kEoc;
    return layout;
}

std::array<std::int64_t, 3> ComponentSizes(const std::uint8_t* codestream, std::size_t size) {
    const auto malformed = [](const char* what) {
        BOOST_THROW_EXCEPTION(base::Exception("Not a codestream of the cinema profile", what));
    };
    if (codestream == nullptr || size < 4 || U16(codestream) != kSoc) {
        malformed("no SOC marker");
    }
    CodestreamLayout layout;
    try {
        layout = ReadCodestream(codestream, size);
    } catch (const base::Exception& error) {
        BOOST_THROW_EXCEPTION(base::Exception("Not a codestream of the cinema profile", error.what()));
    }
    if (layout.tileParts.empty() || !layout.endsWithEoc) {
        malformed("the tile-parts do not end at an EOC marker");
    }
    std::array<std::int64_t, 3> sizes{};
    for (std::size_t i = 0; i < layout.tileParts.size(); ++i) {
        sizes[i % 3] += layout.tileParts[i].length;
    }
    return sizes;
}

}  // namespace vantrel::j2k
