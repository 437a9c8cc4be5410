// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/media/MediaTime.h"

namespace vantrel::hosting::cli {

/// A time given on the command line: seconds ("90", "2.5") or HH:MM:SS[.fff] ("00:01:30.500"),
/// kept exactly as a count of units of a decimal fraction of a second.
struct ClockTime {
    std::int64_t value;
    std::int64_t perSecond;

    /// No value when `text` is neither form.
    static std::optional<ClockTime> Parse(std::string_view text);

    /// In units of `base`, rounded to the nearest.
    std::int64_t In(media::TimeBase base) const;
};

}  // namespace vantrel::hosting::cli
