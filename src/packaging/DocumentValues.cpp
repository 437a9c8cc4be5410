#include "packaging/DocumentValues.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "base/Exception.h"

namespace vantrel::packaging {

std::string RateText(std::int64_t numerator, std::int64_t denominator) {
    return std::to_string(numerator) + " " + std::to_string(denominator);
}

std::string ScreenAspectRatioText(float aspectRatio) {
    const double rounded = std::round(static_cast<double>(aspectRatio) * 100.0) / 100.0;
    char text[400];  // fixed notation of the largest double needs 309 digits
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
    if (result.ec != std::errc{}) {
        BOOST_THROW_EXCEPTION(std::out_of_range("Screen aspect ratio cannot be written"));
    }
    return std::string(text, result.ptr);
}

std::string MainSoundConfigurationText(std::int32_t channelCount) {
    static constexpr const char* kFiveOne[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
    static constexpr const char* kSevenOne[] = {"L", "R", "C", "LFE", "Lss", "Rss", "Lrs", "Rrs"};
    const bool sevenOne = channelCount > 6;
    std::string text = sevenOne ? "71/" : "51/";
    const std::int32_t labelled = sevenOne ? 8 : 6;
    for (std::int32_t channel = 0; channel < channelCount; ++channel) {
        if (channel != 0) {
            text += ',';
        }
        text += channel >= labelled ? "-" : sevenOne ? kSevenOne[channel] : kFiveOne[channel];
    }
    return text;
}

std::string Base64Text(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(kAlphabet[(group >> 6) & 0x3F]);
        text.push_back(kAlphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest != 0) {
        const std::uint32_t second = rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0;
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | second;
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

}  // namespace vantrel::packaging
