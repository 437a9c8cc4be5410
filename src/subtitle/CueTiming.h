#pragma once
#include <cstdint>
#include <vector>

#include "subtitle/Cue.h"

namespace vantrel::subtitle {

/// A package's unit of subtitle time: `numerator` / `denominator` units a second. Interop counts
/// ticks of 4 ms (250 / 1); SMPTE counts edit units of the frame rate (24 / 1, 25 / 1, ...).
struct CueTimeBase {
    std::int64_t numerator = 250;
    std::int64_t denominator = 1;
};

/// The export's range in host time: it starts `start` ticks into the source and lasts `length`
/// ticks, at `ticksPerSecond`.
struct CueRange {
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::int64_t ticksPerSecond = 1;
};

/// The cues as the package shows them: shifted by the range's start, each time rounded to the
/// nearest unit of `base` (halves away from zero), then clipped to the range (0 to its last whole
/// unit). Cues that show for no whole unit are left out. The result is ordered by `in`, cues that
/// start together in source order.
std::vector<PackageCue> TimeCues(const std::vector<SourceCue>& cues, const CueRange& range, const CueTimeBase& base);

/// The source time (microseconds) rounded to the nearest unit of `base` after the range's start.
std::int64_t UnitsFromMicroseconds(std::int64_t microseconds, const CueRange& range, const CueTimeBase& base);

/// The whole units of `base` within the range.
std::int64_t UnitsInRange(const CueRange& range, const CueTimeBase& base);

}  // namespace vantrel::subtitle
