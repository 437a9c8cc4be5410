#pragma once
#include <chrono>
#include <string>

// The issue date the packaging documents carry.
namespace vantrel::packaging {

/// The XML Schema dateTime text of a moment in Coordinated Universal Time, truncated to whole
/// seconds: year in at least four digits, then month, day, hours, minutes and seconds in two digits
/// each, and "Z" (2014-03-07T16:05:09Z).
std::string IssueDateText(std::chrono::system_clock::time_point moment);

/// IssueDateText of the system clock's current time.
std::string IssueDateNow();

}  // namespace vantrel::packaging
