#include "mxf/Rates.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace vantrel::mxf {

namespace {

// clang-format off
constexpr std::array<Rational, 17> kAllowedEditRates{{
    {16, 1}, {18, 1}, {20, 1}, {22, 1}, {24, 1}, {25, 1}, {30, 1}, {48, 1}, {50, 1}, {60, 1},
    {96, 1}, {100, 1}, {120, 1}, {192, 1}, {200, 1}, {240, 1}, {24000, 1001},
}};
// clang-format on

}  // namespace

std::span<const Rational> AllowedEditRates() { return kAllowedEditRates; }

std::string AllowedEditRatesText() {
    std::string text;
    for (std::size_t i = 0; i < kAllowedEditRates.size(); ++i) {
        const Rational& rate = kAllowedEditRates[i];
        if (i > 0) {
            text += i + 1 == kAllowedEditRates.size() ? " or " : ", ";
        }
        text += rate.denominator == 1 ? std::to_string(rate.numerator) : RationalText(rate.numerator, rate.denominator);
    }
    return text;
}

std::optional<Rational> ReducedRational(std::int64_t numerator, std::int64_t denominator) {
    if (numerator <= 0 || denominator <= 0) {
        return std::nullopt;
    }
    const std::int64_t divisor = std::gcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
    if (numerator > std::numeric_limits<std::int32_t>::max() ||
        denominator > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return Rational{static_cast<std::int32_t>(numerator), static_cast<std::int32_t>(denominator)};
}

bool IsAllowedEditRate(const Rational& editRate) {
    return std::find(kAllowedEditRates.begin(), kAllowedEditRates.end(), editRate) != kAllowedEditRates.end();
}

bool IsAllowedSamplingRate(const Rational& samplingRate) {
    return samplingRate == Rational{48000, 1} || samplingRate == Rational{96000, 1};
}

std::uint16_t RoundedTimecodeBase(const Rational& editRate) {
    return static_cast<std::uint16_t>((editRate.numerator + editRate.denominator / 2) / editRate.denominator);
}

std::string RationalText(std::int64_t numerator, std::int64_t denominator) {
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

}  // namespace vantrel::mxf
