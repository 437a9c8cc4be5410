#include "j2k/TileLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

namespace vantrel::j2k {

namespace {

constexpr int CeilShift(int value, int shift) { return (value + (1 << shift) - 1) >> shift; }

// A precinct before its blocks are listed: its corner on the reference grid orders the packets.
struct PrecinctPosition {
    int y = 0;
    int x = 0;
    int resolution = 0;
    int column = 0;
    int row = 0;
};

}  // namespace

TileLayout::TileLayout(int width, int height)
    : _width(width), _height(height), _levels(profile::Levels(profile::IsFourK(width, height))) {
    using namespace profile;
    const int least = MinSide(IsFourK(width, height));
    if (width < least || height < least || width > kMaxWidth4K || height > kMaxHeight4K) {
        throw std::invalid_argument("Picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside " + std::to_string(least) + " x " + std::to_string(least) +
                                    " to 4096 x 2160");
    }
    _bands.resize(static_cast<std::size_t>(3 * _levels + 1));
    // Subbands: LL of the coarsest level, then HL, LH, HH from the coarsest level to the finest. The low half of
    // a level of w samples holds ceil(w / 2) of them.
    _bands[0] = {BandOrientation::LL, 0, 0, 0, CeilShift(width, _levels), CeilShift(height, _levels)};
    for (int level = _levels; level >= 1; --level) {
        const int lowWidth = CeilShift(width, level);
        const int lowHeight = CeilShift(height, level);
        const int highWidth = CeilShift(width, level - 1) - lowWidth;
        const int highHeight = CeilShift(height, level - 1) - lowHeight;
        const int resolution = _levels - level + 1;
        const int first = 1 + 3 * (_levels - level);
        _bands[first] = {BandOrientation::HL, resolution, lowWidth, 0, highWidth, lowHeight};
        _bands[first + 1] = {BandOrientation::LH, resolution, 0, lowHeight, lowWidth, highHeight};
        _bands[first + 2] = {BandOrientation::HH, resolution, lowWidth, lowHeight, highWidth, highHeight};
    }

    std::vector<PrecinctPosition> precincts;
    for (int resolution = 0; resolution <= _levels; ++resolution) {
        const int exponent = resolution == 0 ? kLowestPrecinctExponent : kPrecinctExponent;
        const int resolutionWidth = CeilShift(width, _levels - resolution);
        const int resolutionHeight = CeilShift(height, _levels - resolution);
        // A precinct of resolution r spans 2^(PP + levels - r) samples of the reference grid.
        const int gridExponent = exponent + _levels - resolution;
        for (int row = 0; row < CeilShift(resolutionHeight, exponent); ++row) {
            for (int column = 0; column < CeilShift(resolutionWidth, exponent); ++column) {
                precincts.push_back({row << gridExponent, column << gridExponent, resolution, column, row});
            }
        }
    }
    std::sort(precincts.begin(), precincts.end(), [](const PrecinctPosition& a, const PrecinctPosition& b) {
        return std::tie(a.y, a.x, a.resolution) < std::tie(b.y, b.x, b.resolution);
    });

    for (const PrecinctPosition& precinct : precincts) {
        PacketArea packet;
        packet.resolution = precinct.resolution;
        packet.firstBlock = static_cast<int>(_blocks.size());
        const int firstBand = precinct.resolution == 0 ? 0 : 1 + 3 * (precinct.resolution - 1);
        packet.bandCount = precinct.resolution == 0 ? 1 : 3;
        for (int k = 0; k < packet.bandCount; ++k) {
            const BandArea& area = _bands[firstBand + k];
            // The precinct covers 128 x 128 of the subband's own coordinates, which start at 0 as the tile does.
            const int x0 = precinct.column * kPrecinctBandSize;
            const int y0 = precinct.row * kPrecinctBandSize;
            const int x1 = std::min(area.width, x0 + kPrecinctBandSize);
            const int y1 = std::min(area.height, y0 + kPrecinctBandSize);
            PrecinctBand& band = packet.bands[k];
            band.band = firstBand + k;
            band.firstBlock = static_cast<int>(_blocks.size());
            band.blocksWide = x1 > x0 ? CeilShift(x1 - x0, kBlockExponent) : 0;
            band.blocksHigh = y1 > y0 ? CeilShift(y1 - y0, kBlockExponent) : 0;
            if (band.blocksWide == 0 || band.blocksHigh == 0) {
                band.blocksWide = 0;
                band.blocksHigh = 0;
            }
            for (int by = 0; by < band.blocksHigh; ++by) {
                for (int bx = 0; bx < band.blocksWide; ++bx) {
                    const int bandX = x0 + bx * kBlockSize;
                    const int bandY = y0 + by * kBlockSize;
                    _blocks.push_back({band.band, area.x + bandX, area.y + bandY, std::min(kBlockSize, x1 - bandX),
                                       std::min(kBlockSize, y1 - bandY)});
                }
            }
        }
        packet.blockCount = static_cast<int>(_blocks.size()) - packet.firstBlock;
        _packets.push_back(packet);
    }
}

}  // namespace vantrel::j2k
