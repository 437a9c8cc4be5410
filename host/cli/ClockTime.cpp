// SPDX-License-Identifier: MIT
#include "host/cli/ClockTime.h"

#include <regex>

namespace vantrel::hosting::cli {
namespace {

// Enough for any time of a film, short enough that nothing overflows.
constexpr std::size_t kMostWholeDigits = 9;
constexpr std::size_t kMostFractionDigits = 9;

std::int64_t Digits(const std::string& text) {
    std::int64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

std::optional<ClockTime> ClockTime::Parse(std::string_view text) {
    static const std::regex seconds(R"(([0-9]+)(?:\.([0-9]+))?)");
    static const std::regex clock(R"(([0-9]{2}):([0-5][0-9]):([0-5][0-9])(?:\.([0-9]{1,3}))?)");
    const std::string input(text);
    std::smatch match;
    std::int64_t whole = 0;
    std::string fraction;
    if (std::regex_match(input, match, seconds)) {
        if (match[1].length() > static_cast<long>(kMostWholeDigits) ||
            match[2].length() > static_cast<long>(kMostFractionDigits)) {
            return std::nullopt;
        }
        whole = Digits(match[1]);
        fraction = match[2];
    } else if (std::regex_match(input, match, clock)) {
        whole = Digits(match[1]) * 3600 + Digits(match[2]) * 60 + Digits(match[3]);
        fraction = match[4];
    } else {
        return std::nullopt;
    }
    std::int64_t perSecond = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        perSecond *= 10;
    }
    return ClockTime{whole * perSecond + Digits(fraction), perSecond};
}

std::int64_t ClockTime::In(media::TimeBase base) const { return media::Rescale(value, {1, perSecond}, base); }

}  // namespace vantrel::hosting::cli
