#pragma once
// The main header of a JPEG 2000 codestream (ISO/IEC 15444-1 annex A): what the MXF picture
// descriptors copy from the SIZ, COD and QCD marker segments.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::mxf {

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

}  // namespace vantrel::mxf
