#pragma once
#include <cstdint>

#include "j2k/FrameEncoder.h"

namespace vantrel::j2k {

/// The byte budget B of one frame: trunc(trunc(bitRate x 1000000 / 8) x frameRateDenominator /
/// frameRateNumerator), halved (truncating) when halveBudget is set. At 250 Mbit/s: 1302083 bytes at 24 frames
/// per second, 1303385 at 24000/1001, 1250000 at 25, 651041 at 48. Raises std::invalid_argument unless bitRate is
/// 1 to 2147 and the frame rate's numerator and denominator are positive.
std::int64_t ByteBudget(const EncoderSettings& settings);

/// The most bytes one component of a frame may take: the profile's 1041666 bytes at 24 frames per second (200
/// Mbit/s), each frame's share of that at a higher rate, trunc(1041666 x 24 x frameRateDenominator /
/// frameRateNumerator): 999999 at 25, 520833 at 48, 416666 at 60; 1041666 at 24 and below. Raises as ByteBudget
/// for a frame rate that is not positive.
std::int64_t ComponentBudget(const EncoderSettings& settings);

}  // namespace vantrel::j2k
