// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace vantrel::hosting::media {

/// A unit of time, num/den seconds: host ticks are {1, T}, a stream's time base {1, 12800}.
struct TimeBase {
    std::int64_t num;
    std::int64_t den;
};

inline constexpr TimeBase kMicroseconds{1, 1000000};

/// `value` units of `from` in units of `to`, rounded to the nearest (halves away from zero).
/// Exact for every product that fits 128 bits, so host ticks of any size are safe.
std::int64_t Rescale(std::int64_t value, TimeBase from, TimeBase to);

/// `value` units of `from` in units of `to`, rounded toward minus infinity.
std::int64_t RescaleDown(std::int64_t value, TimeBase from, TimeBase to);

/// `value` units of `from` plus `extra` units of `extraBase`, in units of `to`, rounded toward
/// minus infinity; exact as Rescale is.
std::int64_t RescaleSumDown(std::int64_t value, TimeBase from, std::int64_t extra, TimeBase extraBase, TimeBase to);

/// HH:MM:SS.fff, to the millisecond (rounded down), for messages; negative times get a "-".
std::string FormatTime(std::int64_t value, TimeBase base);

}  // namespace vantrel::hosting::media
