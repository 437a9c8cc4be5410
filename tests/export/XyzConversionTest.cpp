#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/Exception.h"
#include "export/ColourTables.h"
#include "export/XyzConversion.h"

using vantrel::base::ArgumentNullException;
using vantrel::exportjob::ConvertBgra16ToXyz;
using vantrel::exportjob::ConvertBgraToXyz;
using vantrel::exportjob::DecodingTable;
using vantrel::exportjob::DecodingTable16;
using vantrel::exportjob::EncodingTable;

namespace {

using Samples = std::vector<std::uint16_t>;

// One pixel's X', Y', Z' and fourth sample.
std::array<std::uint16_t, 4> ConvertPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                          std::uint8_t alpha = 255) {
    const std::uint8_t bgra[4] = {blue, green, red, alpha};
    std::array<std::uint16_t, 4> xyz{};
    ConvertBgraToXyz(bgra, 4, 1, 1, xyz.data());
    return xyz;
}

// height rows of rowBytes random bytes: BGRA pixels, and junk in any padding.
std::vector<std::uint8_t> RandomFrame(int height, std::int64_t rowBytes, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(rowBytes) * height);
    for (auto& byte : frame)
        byte = static_cast<std::uint8_t>(random());
    return frame;
}

Samples Convert(const std::vector<std::uint8_t>& frame, std::int64_t rowBytes, int width, int height) {
    Samples xyz(static_cast<std::size_t>(width) * height * 4, 0xDEAD);
    ConvertBgraToXyz(frame.data(), rowBytes, width, height, xyz.data());
    return xyz;
}

// A 16-bit frame: rows of rowSamples samples (B, G, R, A and padding), converted.
Samples Convert16(const Samples& frame, std::int64_t rowSamples, int width, int height) {
    Samples xyz(static_cast<std::size_t>(width) * height * 4, 0xDEAD);
    ConvertBgra16ToXyz(reinterpret_cast<const std::uint8_t*>(frame.data()), rowSamples * 2, width, height, xyz.data());
    return xyz;
}

// One 16-bit grey pixel's X', Y', Z'.
std::array<std::uint16_t, 3> ConvertGrey16(std::uint16_t level) {
    const Samples xyz = Convert16({level, level, level, 0}, 4, 1, 1);
    return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

TEST(ColourTables, DecodingTableHoldsGammaTwoPointTwo) {
    const auto& dec = DecodingTable();
    ASSERT_EQ(dec.size(), 256u);
    EXPECT_EQ(dec[0], 0);
    EXPECT_EQ(dec[1], 0);
    EXPECT_EQ(dec[64], 3131);
    EXPECT_EQ(dec[128], 14386);
    EXPECT_EQ(dec[255], 65535);
    // Further entries, computed apart from this code.
    for (auto [i, value] : {std::pair{2, 2}, {3, 4}, {10, 53}, {100, 8358}, {200, 38402}, {254, 64971}}) {
        EXPECT_EQ(dec[static_cast<std::size_t>(i)], value) << i;
    }
    for (std::size_t i = 1; i < dec.size(); ++i)
        EXPECT_LE(dec[i - 1], dec[i]) << i;
}

TEST(ColourTables, SixteenBitDecodingTableHoldsTheSameCurve) {
    const auto& dec16 = DecodingTable16();
    ASSERT_EQ(dec16.size(), 65536u);
    // Entries computed apart from this code.
    for (auto [i, value] : {std::pair{0, 0},
                            {256, 0},
                            {1000, 7},
                            {12345, 1665},
                            {32768, 14263},
                            {32832, 14325},
                            {50000, 36138},
                            {65534, 65533},
                            {65535, 65535}}) {
        EXPECT_EQ(dec16[static_cast<std::size_t>(i)], value) << i;
    }
    // An 8-bit value v is the 16-bit value v x 257: the same light.
    const auto& dec = DecodingTable();
    for (std::size_t v = 0; v < dec.size(); ++v)
        ASSERT_EQ(dec16[v * 257], dec[v]) << v;
    for (std::size_t i = 1; i < dec16.size(); ++i)
        ASSERT_LE(dec16[i - 1], dec16[i]) << i;
}

TEST(ColourTables, EncodingTableHoldsGammaOneOverTwoPointSix) {
    const auto& enc = EncodingTable();
    ASSERT_EQ(enc.size(), 80000u);
    EXPECT_EQ(enc[0], 0);
    EXPECT_EQ(enc[1], 888);
    EXPECT_EQ(enc[65535], 63241);
    // Further entries, computed apart from this code.
    for (auto [i, value] :
         {std::pair{2, 1160}, {10, 2153}, {100, 5221}, {1000, 12658}, {32768, 48442}, {62291, 62018}, {71359, 65346}}) {
        EXPECT_EQ(enc[static_cast<std::size_t>(i)], value) << i;
    }
    EXPECT_EQ(enc[71894], 65534);
    EXPECT_EQ(enc[71895], 65535);  // reached by the curve itself; from 71898 on the curve passes 65535 and is capped
    for (std::size_t i = 71895; i < enc.size(); ++i)
        ASSERT_EQ(enc[i], 65535) << i;
    for (std::size_t i = 1; i < enc.size(); ++i)
        ASSERT_LE(enc[i - 1], enc[i]) << i;
}

TEST(ColourTables, AreTheSameTablesEveryTime) {
    EXPECT_EQ(&DecodingTable(), &DecodingTable());
    EXPECT_EQ(&DecodingTable16(), &DecodingTable16());
    EXPECT_EQ(&EncodingTable(), &EncodingTable());
}

TEST(XyzConversion, BlackWhiteAndGreyGiveTheirValues) {
    EXPECT_EQ(ConvertPixel(0, 0, 0), (std::array<std::uint16_t, 4>{0, 0, 0, 65535}));
    EXPECT_EQ(ConvertPixel(255, 255, 255), (std::array<std::uint16_t, 4>{62018, 63241, 65346, 65535}));
    EXPECT_EQ(ConvertPixel(128, 128, 128), (std::array<std::uint16_t, 4>{34613, 35295, 36470, 65535}));
}

// The byte order is blue, green, red: pure red, green and blue give the matrix's columns.
TEST(XyzConversion, ReadsBlueGreenRedInThatOrder) {
    const auto& enc = EncodingTable();
    EXPECT_EQ(ConvertPixel(255, 0, 0),
              (std::array<std::uint16_t, 4>{enc[(13516u * 65535 + 16384) >> 15], enc[(6969u * 65535 + 16384) >> 15],
                                            enc[(634u * 65535 + 16384) >> 15], 65535}));
    EXPECT_EQ(ConvertPixel(0, 255, 0),
              (std::array<std::uint16_t, 4>{enc[(11717u * 65535 + 16384) >> 15], enc[(23434u * 65535 + 16384) >> 15],
                                            enc[(3906u * 65535 + 16384) >> 15], 65535}));
    EXPECT_EQ(ConvertPixel(0, 0, 255),
              (std::array<std::uint16_t, 4>{enc[(5913u * 65535 + 16384) >> 15], enc[(2365u * 65535 + 16384) >> 15],
                                            enc[(31140u * 65535 + 16384) >> 15], 65535}));
}

TEST(XyzConversion, AlphaIsNeverRead) {
    const int width = 37;
    const int height = 5;
    std::vector<std::uint8_t> frame = RandomFrame(height, width * 4, 11);
    for (std::size_t i = 3; i < frame.size(); i += 4)
        frame[i] = 0;
    const Samples transparent = Convert(frame, width * 4, width, height);
    for (std::size_t i = 3; i < frame.size(); i += 4)
        frame[i] = 255;
    EXPECT_EQ(Convert(frame, width * 4, width, height), transparent);
    for (std::size_t i = 3; i < transparent.size(); i += 4)
        EXPECT_EQ(transparent[i], 65535);
}

TEST(XyzConversion, FirstRowInMemoryBecomesTheLastRow) {
    const int width = 3;
    const int height = 4;
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame[(static_cast<std::size_t>(y) * width + x) * 4 + 1] = static_cast<std::uint8_t>(64 * y);
    }
    const Samples xyz = Convert(frame, width * 4, width, height);
    for (int y = 0; y < height; ++y) {
        const std::array<std::uint16_t, 4> expected = ConvertPixel(0, static_cast<std::uint8_t>(64 * y), 0);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            EXPECT_EQ((std::array<std::uint16_t, 4>{xyz[at], xyz[at + 1], xyz[at + 2], xyz[at + 3]}), expected)
                << "source row " << y << ", pixel " << x;
        }
    }
}

// Padded rows are read in place and give the samples of the same picture repacked without padding.
TEST(XyzConversion, PaddedRowsGiveTheSamplesOfUnpaddedOnes) {
    for (auto [width, height, padding] : {std::tuple{1, 1, 4}, {5, 3, 12}, {64, 9, 1}, {333, 7, 61}}) {
        const std::int64_t rowBytes = width * 4 + padding;
        const std::vector<std::uint8_t> padded = RandomFrame(height, rowBytes, static_cast<unsigned>(width));
        std::vector<std::uint8_t> packed;
        for (int y = 0; y < height; ++y) {
            const auto row = padded.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
            packed.insert(packed.end(), row, row + width * 4);
        }
        EXPECT_EQ(Convert(padded, rowBytes, width, height), Convert(packed, width * 4, width, height))
            << width << " x " << height << " + " << padding;
    }
}

// Every pixel of a frame, each size from one pixel up, against the per-pixel steps done one at a time.
TEST(XyzConversion, EverySizeConvertsEveryPixel) {
    for (auto [width, height] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 2}, {17, 3}, {2048, 2}}) {
        const std::vector<std::uint8_t> frame = RandomFrame(height, width * 4, 3);
        const Samples xyz = Convert(frame, width * 4, width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = frame.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
                ASSERT_EQ((std::array<std::uint16_t, 4>{xyz[at], xyz[at + 1], xyz[at + 2], xyz[at + 3]}),
                          ConvertPixel(p[2], p[1], p[0]))
                    << width << " x " << height << " at " << x << ", " << y;
            }
        }
    }
}

// The sums pass the signed 32-bit range and the indexes reach the top of what the matrix can give.
TEST(XyzConversion, IndexesReachTheirLargest) {
    const auto& enc = EncodingTable();
    const auto white = ConvertPixel(255, 255, 255);
    EXPECT_EQ(white[0], enc[62291]);
    EXPECT_EQ(white[1], enc[65535]);
    EXPECT_EQ(white[2], enc[71359]);
}

TEST(XyzConversion, RefusesWhatItCannotRead) {
    std::vector<std::uint8_t> frame(64, 0);
    Samples xyz(64, 0);
    EXPECT_THROW(ConvertBgraToXyz(nullptr, 16, 4, 1, xyz.data()), ArgumentNullException);
    EXPECT_THROW(ConvertBgraToXyz(frame.data(), 16, 4, 1, nullptr), ArgumentNullException);
    EXPECT_THROW(ConvertBgraToXyz(frame.data(), 15, 4, 1, xyz.data()), std::invalid_argument);
    EXPECT_THROW(ConvertBgraToXyz(frame.data(), -16, 4, 1, xyz.data()), std::invalid_argument);
    EXPECT_THROW(ConvertBgraToXyz(frame.data(), 16, 0, 1, xyz.data()), std::invalid_argument);
    EXPECT_THROW(ConvertBgraToXyz(frame.data(), 16, 4, 0, xyz.data()), std::invalid_argument);
}

// A 16-bit frame of 8-bit values v widened to v x 257 converts exactly as the 8-bit frame does, whatever its
// size, padding and alpha: the same matrix, the same encoding, the same row order.
TEST(XyzConversion16, WidenedEightBitFramesGiveTheEightBitSamples) {
    for (auto [width, height, padding] : {std::tuple{1, 1, 0}, {7, 3, 4}, {64, 9, 1}, {333, 17, 61}}) {
        const std::int64_t rowBytes = width * 4 + padding;
        const std::vector<std::uint8_t> frame = RandomFrame(height, rowBytes, static_cast<unsigned>(width));
        const std::int64_t rowSamples = width * 4 + padding;
        Samples wide(static_cast<std::size_t>(rowSamples) * height);
        for (std::size_t i = 0; i < frame.size(); ++i)
            wide[i] = static_cast<std::uint16_t>(frame[i] * 257);
        EXPECT_EQ(Convert16(wide, rowSamples, width, height), Convert(frame, rowBytes, width, height))
            << width << " x " << height << " + " << padding;
    }
}

// Levels between the 8-bit ones are kept: where 8 bits have one step, 16 bits have 256, and grey levels 64
// apart (one 10-bit step) stay apart in every component.
TEST(XyzConversion16, KeepsTheLevelsBetweenEightBitSteps) {
    EXPECT_EQ(ConvertGrey16(32768), (std::array<std::uint16_t, 3>{34499, 35179, 36351}));  // computed apart
    EXPECT_EQ(ConvertGrey16(32832), (std::array<std::uint16_t, 3>{34557, 35238, 36411}));
    EXPECT_EQ(ConvertGrey16(128 * 257), (std::array<std::uint16_t, 3>{34613, 35295, 36470}));
    for (int level = 16384; level < 65535 - 64; level += 64) {
        const auto here = ConvertGrey16(static_cast<std::uint16_t>(level));
        const auto next = ConvertGrey16(static_cast<std::uint16_t>(level + 64));
        for (std::size_t c = 0; c < 3; ++c)
            ASSERT_LT(here[c], next[c]) << "level " << level << ", component " << c;
    }
}

TEST(XyzConversion16, RefusesWhatItCannotRead) {
    Samples frame(64, 0);
    Samples xyz(64, 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
    EXPECT_THROW(ConvertBgra16ToXyz(nullptr, 32, 4, 1, xyz.data()), ArgumentNullException);
    EXPECT_THROW(ConvertBgra16ToXyz(bytes, 32, 4, 1, nullptr), ArgumentNullException);
    EXPECT_THROW(ConvertBgra16ToXyz(bytes, 31, 4, 1, xyz.data()), std::invalid_argument);  // 8 bytes a pixel
    EXPECT_THROW(ConvertBgra16ToXyz(bytes, 16, 4, 1, xyz.data()), std::invalid_argument);
    EXPECT_THROW(ConvertBgra16ToXyz(bytes, 33, 4, 1, xyz.data()), std::invalid_argument);      // half a sample
    EXPECT_THROW(ConvertBgra16ToXyz(bytes + 1, 32, 4, 1, xyz.data()), std::invalid_argument);  // not on a sample
    EXPECT_THROW(ConvertBgra16ToXyz(bytes, 32, 0, 1, xyz.data()), std::invalid_argument);
    EXPECT_NO_THROW(ConvertBgra16ToXyz(bytes, 34, 4, 1, xyz.data()));
}
