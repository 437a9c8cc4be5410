#pragma once
// The codestream marker reader (ISO/IEC 15444-1 annex A): the main header that the MXF picture descriptors
// copy from the SIZ, COD and QCD marker segments, and the tile-parts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::j2k {

/// The marker codes of the segments a cinema codestream holds (annex A, table A.2).
namespace marker {
inline constexpr std::uint16_t kSoc = 0xFF4F;
inline constexpr std::uint16_t kSiz = 0xFF51;
inline constexpr std::uint16_t kCod = 0xFF52;
inline constexpr std::uint16_t kTlm = 0xFF55;
inline constexpr std::uint16_t kQcd = 0xFF5C;
inline constexpr std::uint16_t kPoc = 0xFF5F;
inline constexpr std::uint16_t kSot = 0xFF90;
inline constexpr std::uint16_t kSod = 0xFF93;
inline constexpr std::uint16_t kEoc = 0xFFD9;
/// A tile-part's own header: the SOT marker segment (12 bytes) and SOD.
inline constexpr int kTilePartHeaderBytes = 14;
}  // namespace marker

struct J2kMainHeader {
    // SIZ
    std::uint16_t rsiz = 0;
    std::uint32_t xsiz = 0;
    std::uint32_t ysiz = 0;
    std::uint32_t xOsiz = 0;
    std::uint32_t yOsiz = 0;
    std::uint32_t xTsiz = 0;
    std::uint32_t yTsiz = 0;
    std::uint32_t xTOsiz = 0;
    std::uint32_t yTOsiz = 0;
    std::uint16_t csiz = 0;
    std::vector<std::array<std::uint8_t, 3>> components;  // Ssiz, XRsiz, YRsiz
    // The marker segment bodies after their length fields.
    std::vector<std::uint8_t> codingStyleDefault;   // COD, from Scod on
    std::vector<std::uint8_t> quantizationDefault;  // QCD, from Sqcd on
};

/// Reads the main header of the codestream in `data`: SOC, then SIZ, then marker segments up to the
/// first SOT (or EOC, or the end of the bytes). Returns the header, or nothing with `error` set to
/// what is missing or malformed.
std::optional<J2kMainHeader> ParseJ2kMainHeader(const std::uint8_t* data, std::size_t size, std::string& error);

/// One marker segment (or bare marker) of a main header: its marker, where it starts and its bytes, the marker
/// included.
struct MarkerSegment {
    std::uint16_t marker = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

/// A tile-part's SOT marker segment.
struct TilePartHeader {
    std::size_t offset = 0;    // of its SOT marker
    std::uint16_t tile = 0;    // Isot
    std::uint32_t length = 0;  // Psot: from the SOT marker to the end of its data
    std::uint8_t index = 0;    // TPsot
    std::uint8_t count = 0;    // TNsot
};

/// Every marker value of a codestream, as a checker or a test compares them with another tool's reading.
struct CodestreamLayout {
    J2kMainHeader header;
    std::vector<MarkerSegment> mainHeader;  // SOC up to the first SOT
    // COD, from the header's codingStyleDefault
    int scod = -1, progression = -1, layers = -1, mct = -1, levels = -1, blockWidthExponent = -1,
        blockHeightExponent = -1, blockStyle = -1, transform = -1;
    std::vector<std::uint8_t> precincts;  // PPy << 4 | PPx per resolution, lowest first
    // QCD, from the header's quantizationDefault
    int sqcd = -1;
    std::vector<std::uint16_t> steps;  // expounded: exponent << 11 | mantissa per subband
    // TLM
    int stlm = -1;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tileLengths;  // (tile index, tile-part length)
    std::vector<TilePartHeader> tileParts;
    bool endsWithEoc = false;

    /// True when the main header holds a marker segment with this marker.
    bool Has(std::uint16_t marker) const;
};

/// Reads a whole codestream: its main header (as ParseJ2kMainHeader, every segment listed), then the tile-parts
/// by their lengths up to EOC. Every length is checked against the bytes; raises base::Exception naming the fault
/// and its byte offset for anything that does not fit.
CodestreamLayout ReadCodestream(const std::uint8_t* data, std::size_t size);

/// The bytes of each component in a codestream of the cinema profiles: the lengths of its tile-parts (SOT marker
/// to the end of the tile-part's data) added up, tile-part k belonging to component k modulo 3. Raises
/// base::Exception when the bytes are not such a codestream.
std::array<std::int64_t, 3> ComponentSizes(const std::uint8_t* codestream, std::size_t size);

}  // namespace vantrel::j2k
