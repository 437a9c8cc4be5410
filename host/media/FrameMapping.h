// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "host/media/MediaTime.h"

namespace vantrel::hosting::media {

/// How the frames of a video input become the package's frames.
enum class FrameMapping {
    /// Each package frame shows the input's frame at its time; the sound keeps its speed. Between
    /// rates a little apart (23.976 and 24) a frame repeats or drops every so often.
    Time,
    /// Package frame N shows the input's frame N; the sound is resampled by the ratio of the rates so
    /// that it stays in step (25 fps at 24 is the speed change cinemas use, pitch and all).
    Frames,
};

/// How fast the input plays in the package: `num`/`den` input seconds per package second.
struct PlaybackSpeed {
    std::int64_t num = 1;
    std::int64_t den = 1;

    bool Normal() const { return num == den; }
};

/// Whether `inputRate` lies within 0.1 % of `packageRate` (frames per second): 23.976 and 24,
/// 29.97 and 30, 47.952 and 48, 59.94 and 60, and every rate equal to the package's.
bool RatesNear(TimeBase inputRate, TimeBase packageRate);

/// Frames for rates near each other (RatesNear), Time for others.
FrameMapping DefaultFrameMapping(TimeBase inputRate, TimeBase packageRate);

/// The speed at which `mapping` plays the input: normal for Time; the package's rate over the
/// input's for Frames (1001/1000 for 23.976 fps at 24, 24/25 for 25 fps at 24), in lowest terms
/// within 2^20 (exact for every rate in use, within 10^-12 of any other).
PlaybackSpeed SpeedOf(FrameMapping mapping, TimeBase inputRate, TimeBase packageRate);

}  // namespace vantrel::hosting::media
