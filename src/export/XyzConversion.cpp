#include "export/XyzConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/Exception.h"
#include "base/Guard.h"
#include "export/ColourTables.h"

namespace vantrel::exportjob {

namespace {

// One row of B, G, R, A samples of type Sample: table reads and integer sums only.
template <typename Sample>
void ConvertRow(const Sample* __restrict source, std::int32_t width, const std::uint16_t* __restrict dec,
                const std::uint16_t* __restrict enc, std::uint16_t* __restrict destination) {
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t b = dec[source[0]];
        const std::uint32_t g = dec[source[1]];
        const std::uint32_t r = dec[source[2]];
        destination[0] = enc[(13516u * r + 11717u * g + 5913u * b + 16384u) >> 15];
        destination[1] = enc[(6969u * r + 23434u * g + 2365u * b + 16384u) >> 15];
        destination[2] = enc[(634u * r + 3906u * g + 31140u * b + 16384u) >> 15];
        destination[3] = 65535;
        source += 4;
        destination += 4;
    }
}

// Checks the frame, then converts it in bands of rows, the first row in memory becoming the last.
template <typename Sample>
void ConvertFrame(const std::uint8_t* firstRow, std::int64_t rowBytes, std::int32_t width, std::int32_t height,
                  std::uint16_t* xyz, const std::uint16_t* dec, const j2k::Executor& executor) {
    base::Guard::IsNotNull(firstRow, "firstRow");
    base::Guard::IsNotNull(xyz, "xyz");
    if (width < 1 || height < 1) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Frame size " + std::to_string(width) + " x " +
                                                    std::to_string(height) + " has no pixels"));
    }
    const std::int64_t pixelRowBytes = std::int64_t{width} * 4 * static_cast<std::int64_t>(sizeof(Sample));
    if (rowBytes < pixelRowBytes) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Row pitch of " + std::to_string(rowBytes) +
                                                    " bytes is below the " + std::to_string(pixelRowBytes) +
                                                    " bytes of a row"));
    }
    if (reinterpret_cast<std::uintptr_t>(firstRow) % alignof(Sample) != 0 ||
        rowBytes % static_cast<std::int64_t>(alignof(Sample)) != 0) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Rows of " + std::to_string(rowBytes) + " bytes at " +
                                                    std::to_string(reinterpret_cast<std::uintptr_t>(firstRow)) +
                                                    " do not start on whole 16-bit samples"));
    }
    const std::uint16_t* enc = EncodingTable().data();
    const std::size_t rowSamples = static_cast<std::size_t>(width) * 4;
    // Bands of 16 rows: enough work to be worth a hand-over, enough bands to share among the threads.
    constexpr std::int32_t kBandRows = 16;
    const std::int32_t bands = (height + kBandRows - 1) / kBandRows;
    executor.Run(static_cast<std::size_t>(bands), [&](std::size_t band) {
        const std::int32_t first = static_cast<std::int32_t>(band) * kBandRows;
        const std::int32_t last = std::min(height, first + kBandRows);
        for (std::int32_t y = first; y < last; ++y) {
            ConvertRow(reinterpret_cast<const Sample*>(firstRow + static_cast<std::ptrdiff_t>(y) * rowBytes), width,
                       dec, enc, xyz + static_cast<std::size_t>(height - 1 - y) * rowSamples);
        }
    });
}

}  // namespace

void ConvertBgraToXyz(const std::uint8_t* firstRow, std::int64_t rowBytes, std::int32_t width, std::int32_t height,
                      std::uint16_t* xyz, const j2k::Executor& executor) {
    ConvertFrame<std::uint8_t>(firstRow, rowBytes, width, height, xyz, DecodingTable().data(), executor);
}

void ConvertBgra16ToXyz(const std::uint8_t* firstRow, std::int64_t rowBytes, std::int32_t width, std::int32_t height,
                        std::uint16_t* xyz, const j2k::Executor& executor) {
    ConvertFrame<std::uint16_t>(firstRow, rowBytes, width, height, xyz, DecodingTable16().data(), executor);
}

}  // namespace vantrel::exportjob
