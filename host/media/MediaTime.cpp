// SPDX-License-Identifier: MIT
#include "host/media/MediaTime.h"

#include <cstdio>
#include <stdexcept>

namespace vantrel::hosting::media {
namespace {

__extension__ using Wide = __int128;

std::int64_t Narrow(Wide value) {
    if (value > INT64_MAX || value < INT64_MIN) {
        throw std::out_of_range("a time does not fit 64 bits");
    }
    return static_cast<std::int64_t>(value);
}

Wide FloorDivide(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) {
        --quotient;
    }
    return quotient;
}

}  // namespace

std::int64_t Rescale(std::int64_t value, TimeBase from, TimeBase to) {
    const Wide numerator = Wide(value) * from.num * to.den;
    const Wide denominator = Wide(from.den) * to.num;
    const Wide half = denominator / 2;
    return Narrow(numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator));
}

std::int64_t RescaleDown(std::int64_t value, TimeBase from, TimeBase to) {
    return Narrow(FloorDivide(Wide(value) * from.num * to.den, Wide(from.den) * to.num));
}

std::int64_t RescaleSumDown(std::int64_t value, TimeBase from, std::int64_t extra, TimeBase extraBase, TimeBase to) {
    const Wide seconds = Wide(value) * from.num * extraBase.den + Wide(extra) * extraBase.num * from.den;
    return Narrow(FloorDivide(seconds * to.den, Wide(from.den) * extraBase.den * to.num));
}

std::string FormatTime(std::int64_t value, TimeBase base) {
    const std::int64_t milliseconds = RescaleDown(value < 0 ? -value : value, base, {1, 1000});
    char text[40];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld.%03lld", value < 0 ? "-" : "",
                  static_cast<long long>(milliseconds / 3600000), static_cast<long long>(milliseconds / 60000 % 60),
                  static_cast<long long>(milliseconds / 1000 % 60), static_cast<long long>(milliseconds % 1000));
    return text;
}

}  // namespace vantrel::hosting::media
