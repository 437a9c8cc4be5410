#pragma once
#include <cstdint>

namespace vantrel::hosting {

/// One float sample as a signed 24-bit integer: clipped to [-1, 1], multiplied by 8388607 in
/// double precision and rounded to nearest, halves away from zero. NaN becomes 0.
/// So 1.0 gives 8388607, -1.0 gives -8388607 (never -8388608), 0.5 gives 4194304.
std::int32_t Pcm24FromFloat(float sample);

/// Interleaves `frames` sample frames of `channelCount` float channels (channels[c][i]) into
/// `out`: sample frame after sample frame, within each the channels in order, each sample as 3
/// bytes, least significant first. `out` holds frames × channelCount × 3 bytes.
void InterleavePcm24(const float* const* channels, std::int32_t channelCount, std::int32_t frames, std::uint8_t* out);

}  // namespace vantrel::hosting
