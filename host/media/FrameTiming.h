// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "host/media/MediaTime.h"

namespace vantrel::hosting::media {

/// When the frames of a video stream are shown, from their timestamps and the stream's frame rate.
///
/// Containers round each timestamp to their time base: Matroska and WebM to the millisecond, so at
/// 24 fps the 72nd frame of a 3 s file is stamped 2.958 s and its rounded duration ends it at 2.999 s,
/// and at 23.976 fps the second frame, due at 41.708 ms, is stamped 42 ms. Frame numbers and counts
/// therefore come from the frame rate, each timestamp taken as the nearest whole frame, never from
/// a rounded end; and a timestamp that lies on the rate's grid, give or take the rounding, stands
/// for the grid's time.
class FrameTiming {
public:
    /// `streamBase`: the stream's time base. `frameRate`: frames per second as num/den; 0/1 when the
    /// file states none, which leaves only HasBegun usable.
    FrameTiming(TimeBase streamBase, TimeBase frameRate);

    /// Whether the frame rate is known.
    bool HasRate() const { return _frame.den > 0; }

    /// Whether the frame stamped `pts` (from the input's start) has begun by `time` (units of
    /// `base`): the frame shown at a time is the last that has. With a frame rate, a timestamp within
    /// a unit of the stream's time base of a frame's time on the rate's grid begins at that time;
    /// others (a variable rate) at their own. Without one, a timestamp may begin up to half a unit,
    /// at most a millisecond, early.
    bool HasBegun(std::int64_t pts, std::int64_t time, TimeBase base) const;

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
