#pragma once
#include <cstdint>
#include <string>
#include <vector>

// How numbers and digests are written as the text of document elements.
namespace vantrel::packaging {

/// A rate as two decimal integers, numerator first, separated by one space: "24 1".
std::string RateText(std::int64_t numerator, std::int64_t denominator);

/// The screen aspect ratio: ratio × 100 rounded to the nearest integer (halves away from zero),
/// divided by 100, written without exponent as the shortest text that reads back as that double,
/// with no trailing zeros and no point when the fraction is zero. 1998/1080 gives "1.85",
/// 2048/1080 "1.9", 2 "2".
std::string ScreenAspectRatioText(float aspectRatio);

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Text(const std::vector<std::uint8_t>& bytes);

}  // namespace vantrel::packaging
