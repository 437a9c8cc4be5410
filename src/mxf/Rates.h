#pragma once
// The edit rates and audio sampling rates AS-DCP track files may carry (the set asdcplib's readers
// and writers accept), and the arithmetic on them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "mxf/Types.h"

namespace vantrel::mxf {

/// 16, 18, 20, 22, 24, 25, 30, 48, 50, 60, 96, 100, 120, 192, 200 and 240 per second, and 24000/1001.
std::span<const Rational> AllowedEditRates();

/// "16, 18, ..., 240 or 24000/1001", for messages.
std::string AllowedEditRatesText();

/// numerator/denominator reduced by their greatest common divisor; nothing when either is not
/// positive or the reduced values do not fit 32 bits.
std::optional<Rational> ReducedRational(std::int64_t numerator, std::int64_t denominator);

bool IsAllowedEditRate(const Rational& editRate);

/// 48000/1 or 96000/1.
bool IsAllowedSamplingRate(const Rational& samplingRate);

/// The timecode base: the edit rate rounded to an integer (24 for 24000/1001).
std::uint16_t RoundedTimecodeBase(const Rational& editRate);

/// "24/1".
std::string RationalText(std::int64_t numerator, std::int64_t denominator);

}  // namespace vantrel::mxf
