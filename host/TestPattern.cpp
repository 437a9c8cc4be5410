#include "host/TestPattern.h"

#include <algorithm>
#include <cstring>

namespace vantrel::hosting {
namespace {

using Bgra = std::array<std::uint8_t, 4>;

// Seven bars at 75 %: white, yellow, cyan, green, magenta, red, blue.
constexpr std::array<Bgra, 7> kBars{{
    {191, 191, 191, 255},
    {0, 191, 191, 255},
    {191, 191, 0, 255},
    {0, 191, 0, 255},
    {191, 0, 191, 255},
    {0, 0, 191, 255},
    {191, 0, 0, 255},
}};
constexpr Bgra kWhite{255, 255, 255, 255};
constexpr host_api::HostTime kCrossingSeconds = 4;

std::int32_t BarsHeight(std::int32_t height) { return height * 2 / 3; }

Bgra BarPixel(std::int32_t x, std::int32_t width) {
    return kBars[static_cast<std::size_t>(static_cast<std::int64_t>(x) * 7 / width)];
}

Bgra RampPixel(std::int32_t x, std::int32_t width) {
    const auto grey = static_cast<std::uint8_t>(width > 1 ? static_cast<std::int64_t>(x) * 255 / (width - 1) : 0);
    return {grey, grey, grey, 255};
}

// The moving square: side, left column and top row.
struct Square {
    std::int32_t side;
    std::int32_t left;
    std::int32_t top;
};

Square SquareAt(std::int32_t width, std::int32_t height, host_api::HostTime time, host_api::HostTime ticksPerSecond) {
    const std::int32_t side = std::max(1, std::min(width, height / 8));
    const std::int32_t barsHeight = BarsHeight(height);
    const std::int32_t top = barsHeight + std::max(0, (height - barsHeight - side) / 2);
    std::int32_t left = 0;
    if (ticksPerSecond > 0) {
        const host_api::HostTime period = ticksPerSecond * kCrossingSeconds;
        const host_api::HostTime phase = ((time % period) + period) % period;
        left = static_cast<std::int32_t>(phase * (width - side) / period);
    }
    return {side, left, top};
}

}  // namespace

std::array<std::uint8_t, 4> TestPattern::Pixel(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                               host_api::HostTime time, host_api::HostTime ticksPerSecond) {
    const Square square = SquareAt(width, height, time, ticksPerSecond);
    if (x >= square.left && x < square.left + square.side && y >= square.top && y < square.top + square.side) {
        return kWhite;
    }
    return y < BarsHeight(height) ? BarPixel(x, width) : RampPixel(x, width);
}

void TestPattern::Render(host_api::HostTime time, host_api::HostTime ticksPerSecond, std::int32_t width,
                         std::int32_t height, std::uint8_t* topRow, std::int64_t rowBytes, SampleDepth) {
    // Every row of the bars is alike, and so is every row of the ramp: draw one of each, copy it.
    const auto rowSize = static_cast<std::size_t>(width) * 4;
    const std::int32_t barsHeight = BarsHeight(height);
    const auto row = [&](std::int32_t y) { return topRow + y * rowBytes; };
    const auto fill = [&](std::int32_t first, std::int32_t end, Bgra (*pixel)(std::int32_t, std::int32_t)) {
        if (first >= end) {
            return;
        }
        std::uint8_t* model = row(first);
        for (std::int32_t x = 0; x < width; ++x) {
            std::memcpy(model + static_cast<std::size_t>(x) * 4, pixel(x, width).data(), 4);
        }
        for (std::int32_t y = first + 1; y < end; ++y) {
            std::memcpy(row(y), model, rowSize);
        }
    };
    fill(0, barsHeight, BarPixel);
    fill(barsHeight, height, RampPixel);

    const Square square = SquareAt(width, height, time, ticksPerSecond);
    for (std::int32_t y = square.top; y < std::min(height, square.top + square.side); ++y) {
        std::uint8_t* pixels = row(y) + static_cast<std::size_t>(square.left) * 4;
        for (std::int32_t x = 0; x < square.side; ++x) {
            std::memcpy(pixels + static_cast<std::size_t>(x) * 4, kWhite.data(), 4);
        }
    }
}

}  // namespace vantrel::hosting
