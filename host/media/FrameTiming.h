// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "host/media/MediaTime.h"

namespace vantrel::hosting::media {

/// When the frames of a video stream are shown, from their timestamps and the stream's frame rate.
///
/// Containers round each timestamp to their time base: Matroska and WebM to the millisecond, so at
/// 24 fps the 72nd frame of a 3 s file is stamped 2.958 s and its rounded duration ends it at 2.999 s.
/// Frame numbers and counts therefore come from the frame rate, each timestamp taken as the nearest
/// whole frame, never from a rounded end.
class FrameTiming {
public:
    /// `streamBase`: the stream's time base. `frameRate`: frames per second as num/den; 0/1 when the
    /// file states none, which leaves only LatestShown usable.
    FrameTiming(TimeBase streamBase, TimeBase frameRate);

    /// Whether the frame rate is known.
    bool HasRate() const { return _frame.den > 0; }

    /// The latest timestamp of a frame shown at `time` (units of `base`): the frame shown is the last
    /// whose timestamp is at or before it. A timestamp may have been rounded up by half a unit of the
    /// stream's time base; the allowance never exceeds a millisecond, for time bases as coarse as the
    /// frame rate.
    std::int64_t LatestShown(std::int64_t time, TimeBase base) const;

    /// The number of the frame stamped `pts` (from the input's start): the nearest whole frame.
    std::int64_t FrameNumber(std::int64_t pts) const;

    /// The whole frames in `length` units of stream time, to the nearest.
    std::int64_t FramesIn(std::int64_t length) const;

    /// One frame's length: the unit in which a frame count is a time.
    TimeBase Frame() const { return _frame; }

private:
    TimeBase _stream;
    TimeBase _frame;  // seconds per frame; den 0 when the rate is unknown
};

}  // namespace vantrel::hosting::media
