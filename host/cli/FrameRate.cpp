// SPDX-License-Identifier: MIT
#include "host/cli/FrameRate.h"

#include <numeric>
#include <regex>
#include <string>

namespace vantrel::hosting::cli {
namespace {

constexpr std::int64_t kMostPerSecond = 1000;
// Short enough that num and den fit FFmpeg's int.
constexpr long kMostRatioDigits = 9;
constexpr long kMostFractionDigits = 6;

}  // namespace

std::optional<media::TimeBase> ParseFrameRate(std::string_view text) {
    static const std::regex decimal(R"(([0-9]+)(?:\.([0-9]+))?)");
    static const std::regex ratio(R"(([0-9]+)/([0-9]+))");
    const std::string input(text);
    std::smatch match;
    std::int64_t num = 0;
    std::int64_t den = 1;
    if (std::regex_match(input, match, decimal)) {
        if (match[1].length() > kMostRatioDigits || match[2].length() > kMostFractionDigits) {
            return std::nullopt;
        }
        const std::string fraction = match[2];
        num = std::stoll(match[1].str() + fraction);
        for (std::size_t i = 0; i < fraction.size(); ++i) {
            den *= 10;
        }
    } else if (std::regex_match(input, match, ratio)) {
        if (match[1].length() > kMostRatioDigits || match[2].length() > kMostRatioDigits) {
            return std::nullopt;
        }
        num = std::stoll(match[1]);
        den = std::stoll(match[2]);
    } else {
        return std::nullopt;
    }
    if (num <= 0 || den <= 0 || num > kMostPerSecond * den) {
        return std::nullopt;
    }
    const std::int64_t common = std::gcd(num, den);
    return media::TimeBase{num / common, den / common};
}

}  // namespace vantrel::hosting::cli
