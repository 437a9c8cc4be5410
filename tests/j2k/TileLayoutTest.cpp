#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "j2k/TileLayout.h"

namespace vantrel::j2k {
namespace {

struct LayoutCase {
    int width;
    int height;
    // Precincts at resolutions 0 to 5 (2K) or 6 (4K).
    std::vector<int> precincts;
};

class TileLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TileLayoutTest, PartitionCoversEveryCoefficientOnceInCprlOrder) {
    const LayoutCase& c = GetParam();
    const TileLayout layout(c.width, c.height);

    // The subbands tile the plane.
    std::vector<int> covered(static_cast<std::size_t>(c.width) * c.height, 0);
    for (const BandArea& band : layout.Bands()) {
        for (int y = band.y; y < band.y + band.height; ++y)
            for (int x = band.x; x < band.x + band.width; ++x)
                ++covered[static_cast<std::size_t>(y) * c.width + x];
    }
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));

    // So do the code-blocks, each within its subband and at most 32 x 32, on the 32-sample grid of the subband.
    std::fill(covered.begin(), covered.end(), 0);
    for (const BlockArea& block : layout.Blocks()) {
        const BandArea& band = layout.Bands()[block.band];
        EXPECT_LE(block.width, 32);
        EXPECT_LE(block.height, 32);
        EXPECT_GE(block.x, band.x);
        EXPECT_GE(block.y, band.y);
        EXPECT_LE(block.x + block.width, band.x + band.width);
        EXPECT_LE(block.y + block.height, band.y + band.height);
        EXPECT_EQ((block.x - band.x) % 32, 0);
        EXPECT_EQ((block.y - band.y) % 32, 0);
        for (int y = block.y; y < block.y + block.height; ++y)
            for (int x = block.x; x < block.x + block.width; ++x)
                ++covered[static_cast<std::size_t>(y) * c.width + x];
    }
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));

    // Packets: the expected count per resolution; consecutive block ranges; subbands of the resolution.
    std::vector<int> perResolution(static_cast<std::size_t>(layout.Resolutions()));
    int nextBlock = 0;
    for (const PacketArea& packet : layout.Packets()) {
        ++perResolution[packet.resolution];
        EXPECT_EQ(packet.firstBlock, nextBlock);
        nextBlock += packet.blockCount;
        EXPECT_EQ(packet.bandCount, packet.resolution == 0 ? 1 : 3);
        int blocks = 0;
        for (int k = 0; k < packet.bandCount; ++k) {
            const PrecinctBand& band = packet.bands[k];
            EXPECT_EQ(layout.Bands()[band.band].resolution, packet.resolution);
            EXPECT_LE(band.blocksWide, 4);
            EXPECT_LE(band.blocksHigh, 4);
            EXPECT_EQ(band.firstBlock, packet.firstBlock + blocks);
            blocks += band.blocksWide * band.blocksHigh;
        }
        EXPECT_EQ(blocks, packet.blockCount);
    }
    EXPECT_EQ(nextBlock, static_cast<int>(layout.Blocks().size()));
    EXPECT_EQ(perResolution, c.precincts);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TileLayoutTest,
    ::testing::Values(LayoutCase{2048, 1080, {1, 1, 1, 4, 12, 40}}, LayoutCase{1998, 1080, {1, 1, 1, 4, 12, 40}},
                      LayoutCase{2048, 858, {1, 1, 1, 2, 8, 32}}, LayoutCase{4096, 2160, {1, 1, 1, 4, 12, 40, 144}},
                      LayoutCase{3996, 2160, {1, 1, 1, 4, 12, 40, 144}},
                      LayoutCase{4096, 1716, {1, 1, 1, 2, 8, 32, 112}}, LayoutCase{32, 32, {1, 1, 1, 1, 1, 1}},
                      LayoutCase{257, 259, {1, 1, 1, 1, 1, 4}}, LayoutCase{33, 97, {1, 1, 1, 1, 1, 1}}));

TEST(TileLayoutOrderTest, PacketsFollowPositionThenResolution) {
    // 2048 x 1080: the first row of precincts on the reference grid starts with every resolution at (0, 0),
    // then the highest alone at x = 256, resolutions 4 and 5 at x = 512.
    const TileLayout layout(2048, 1080);
    std::vector<int> resolutions;
    for (std::size_t i = 0; i < 9; ++i)
        resolutions.push_back(layout.Packets()[i].resolution);
    EXPECT_EQ(resolutions, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 4, 5}));
}

TEST(TileLayoutOrderTest, SizesOutsideTheProfilesAreRefused) {
    // 4K's six levels need 64 samples a side.
    for (auto [w, h] : {std::pair{31, 100}, {100, 31}, {4097, 2160}, {4096, 2161}, {0, 0}, {4096, 63}}) {
        EXPECT_THROW(TileLayout(w, h), std::invalid_argument) << w << "x" << h;
    }
}

}  // namespace
}  // namespace vantrel::j2k
