#include "j2k/CodestreamWriter.h"

#include <utility>

namespace vantrel::j2k {

namespace {

using namespace marker;

constexpr unsigned kCprl = 4;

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
                                       const QuantisationSteps& steps, std::span<const std::uint32_t> tilePartLengths) {
    using namespace profile;
    const bool fourK = IsFourK(width, height);
    const int levels = Levels(fourK);
    const int resolutions = Resolutions(fourK);
    Put16(out, kSoc);

    // SIZ: Rsiz 3 (2K) or 4 (4K); image and one tile from origin 0; three unsigned 12-bit components, 1 x 1.
    Put16(out, kSiz);
    Put16(out, 38 + 3 * kComponents);
    Put16(out, fourK ? 4 : 3);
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

    // COD: user-defined precincts, no SOP or EPH; CPRL, one layer, the colour transform; the profile's levels, 32 x 32
    // code-blocks (exponents minus 2), no coding modes, the 9/7 wavelet; PPy << 4 | PPx per resolution.
    Put16(out, kCod);
    Put16(out, 12 + resolutions);
    Put8(out, 0x01);
    Put8(out, kCprl);
    Put16(out, 1);
    Put8(out, 1);
    Put8(out, levels);
    Put8(out, kBlockExponent - 2);
    Put8(out, kBlockExponent - 2);
    Put8(out, 0);
    Put8(out, 0);
    Put8(out, kLowestPrecinctExponent << 4 | kLowestPrecinctExponent);
    for (int resolution = 1; resolution < resolutions; ++resolution) {
        Put8(out, kPrecinctExponent << 4 | kPrecinctExponent);
    }

    // QCD: scalar expounded quantisation with the profile's guard bits; exponent << 11 | mantissa per subband.
    Put16(out, kQcd);
    Put16(out, static_cast<unsigned>(3 + 2 * steps.BandCount()));
    Put8(out, static_cast<unsigned>(steps.GuardBits() << 5 | 2));
    for (int band = 0; band < steps.BandCount(); ++band) {
        Put16(out, static_cast<unsigned>(steps.Code(band).exponent << 11 | steps.Code(band).mantissa));
    }

    // POC at 4K: CPRL over every component's resolutions 0 to 5 (the 2K picture), then over their highest
    // resolution; each progression RSpoc, CSpoc, LYEpoc, REpoc, CEpoc, Ppoc.
    if (fourK) {
        Put16(out, kPoc);
        Put16(out, 2 + 2 * 7);
        for (const auto& [first, end] : {std::pair{0, resolutions - 1}, std::pair{resolutions - 1, resolutions}}) {
            Put8(out, static_cast<unsigned>(first));
            Put8(out, 0);
            Put16(out, 1);
            Put8(out, static_cast<unsigned>(end));
            Put8(out, kComponents);
            Put8(out, kCprl);
        }
    }

    // TLM: Ztlm 0; Stlm with 2-byte tile indexes (ST = 2) and 4-byte lengths (SP = 1); one record a tile-part.
    Put16(out, kTlm);
    Put16(out, static_cast<unsigned>(4 + 6 * tilePartLengths.size()));
    Put8(out, 0);
    Put8(out, 2 << 4 | 1 << 6);
    for (std::uint32_t length : tilePartLengths) {
        Put16(out, 0);
        Put32(out, length);
    }
}

void CodestreamWriter::WriteTilePartHeader(std::vector<std::uint8_t>& out, int index, int count, std::uint32_t length) {
    Put16(out, kSot);
    Put16(out, 10);
    Put16(out, 0);
    Put32(out, length);
    Put8(out, static_cast<unsigned>(index));
    Put8(out, static_cast<unsigned>(count));
    Put16(out, kSod);
}

void CodestreamWriter::WriteEnd(std::vector<std::uint8_t>& out) { Put16(out, kEoc); }

}  // namespace vantrel::j2k
