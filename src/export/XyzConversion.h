#pragma once
#include <cstdint>

#include "j2k/Executor.h"
#include "j2k/SerialExecutor.h"

namespace vantrel::exportjob {

/// Converts a host frame of 8-bit blue, green, red, alpha pixels to the encoder's 16-bit X', Y', Z' samples.
///
/// Reads height rows of width pixels, row y starting at firstRow + y x rowBytes (rowBytes >= width x 4; the
/// bytes past width x 4 in a row are not read), and writes row y to row height - 1 - y of xyz, which holds
/// width x height x 4 samples with no padding: for each pixel X', Y', Z' and 65535. Per pixel:
/// r, g, b = Dec[red], Dec[green], Dec[blue];
/// X' = Enc[(13516 r + 11717 g + 5913 b + 16384) >> 15], Y' = Enc[(6969 r + 23434 g + 2365 b + 16384) >> 15],
/// Z' = Enc[(634 r + 3906 g + 31140 b + 16384) >> 15], in unsigned 32-bit arithmetic, Dec and Enc being the
/// colour tables. Alpha is never read.
///
/// Bands of rows are converted through executor (on the calling thread by default); the result never depends on it.
///
/// Raises ArgumentNullException for a null firstRow or xyz and std::invalid_argument for a width or height
/// below 1 or a rowBytes below width x 4.
void ConvertBgraToXyz(const std::uint8_t* firstRow, std::int64_t rowBytes, std::int32_t width, std::int32_t height,
                      std::uint16_t* xyz, const j2k::Executor& executor = j2k::SerialExecutor::Instance());

/// The same conversion of a host frame of 16-bit blue, green, red, alpha samples (host_api::kPixelFormatBgra16),
/// through the 16-bit decoding table: rowBytes >= width x 8, and r, g, b = Dec16[red], Dec16[green], Dec16[blue].
/// A frame of 8-bit values v widened to v x 257 gives the samples ConvertBgraToXyz gives for v. Raises as
/// ConvertBgraToXyz does, and std::invalid_argument too for a firstRow or rowBytes that is odd.
void ConvertBgra16ToXyz(const std::uint8_t* firstRow, std::int64_t rowBytes, std::int32_t width, std::int32_t height,
                        std::uint16_t* xyz, const j2k::Executor& executor = j2k::SerialExecutor::Instance());

}  // namespace vantrel::exportjob
