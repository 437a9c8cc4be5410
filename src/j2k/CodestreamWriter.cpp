#include "j2k/CodestreamWriter.h"

namespace vantrel::j2k {

namespace {

using namespace marker;

void Put8(std::vector<std::uint8_t>& out, unsigned value) { out.push_back(static_cast<std::uint8_t>(value)); }

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    Put8(out, value >> 8);
    Put8(out, value & 0xFF);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

}  // namespace

void CodestreamWriter::WriteMainHeader(std::vector<std::uint8_t>& out, int width, int height,
                                       const QuantisationSteps& steps,
                                       const std::array<std::uint32_t, profile::kComponents>& tilePartLengths) {
    using namespace profile;
    Put16(out, kSoc);

    // SIZ: Rsiz 3 (2K) or 4 (4K); image and one tile from origin 0; three unsigned 12-bit components, 1 x 1.
    Put16(out, kSiz);
    Put16(out, 38 + 3 * kComponents);
    Put16(out, IsFourK(width, height) ? 4 : 3);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, 0);
    Put32(out, 0);
    Put16(out, kComponents);
    for (int component = 0; component < kComponents; ++component) {
        Put8(out, kPrecision - 1);
        Put8(out, 1);
        Put8(out, 1);
    }

    // COD: user-defined precincts, no SOP or EPH; CPRL, one layer, the colour transform; five levels, 32 x 32
    // code-blocks (exponents minus 2), no coding modes, the 9/7 wavelet; PPy << 4 | PPx per resolution.
    Put16(out, kCod);
    Put16(out, 12 + kResolutions);
    Put8(out, 0x01);
    Put8(out, 4);
    Put16(out, 1);
    Put8(out, 1);
    Put8(out, kLevels);
    Put8(out, kBlockExponent - 2);
    Put8(out, kBlockExponent - 2);
    Put8(out, 0);
    Put8(out, 0);
    Put8(out, kLowestPrecinctExponent << 4 | kLowestPrecinctExponent);
    for (int resolution = 1; resolution < kResolutions; ++resolution) {
        Put8(out, kPrecinctExponent << 4 | kPrecinctExponent);
    }

    // QCD: scalar expounded quantisation with one guard bit; exponent << 11 | mantissa per subband.
    Put16(out, kQcd);
    Put16(out, 3 + 2 * kBands);
    Put8(out, kGuardBits << 5 | 2);
    for (int band = 0; band < kBands; ++band) {
        Put16(out, static_cast<unsigned>(steps.Code(band).exponent << 11 | steps.Code(band).mantissa));
    }

    // TLM: Ztlm 0; Stlm with 2-byte tile indexes (ST = 2) and 4-byte lengths (SP = 1); one record a tile-part.
    Put16(out, kTlm);
    Put16(out, 4 + 6 * kComponents);
    Put8(out, 0);
    Put8(out, 2 << 4 | 1 << 6);
    for (std::uint32_t length : tilePartLengths) {
        Put16(out, 0);
        Put32(out, length);
    }
}

void CodestreamWriter::WriteTilePartHeader(std::vector<std::uint8_t>& out, int index, std::uint32_t length) {
    Put16(out, kSot);
    Put16(out, 10);
    Put16(out, 0);
    Put32(out, length);
    Put8(out, static_cast<unsigned>(index));
    Put8(out, profile::kComponents);
    Put16(out, kSod);
}

void CodestreamWriter::WriteEnd(std::vector<std::uint8_t>& out) { Put16(out, kEoc); }

}  // namespace vantrel::j2k
