// SPDX-License-Identifier: MIT
#include "crypto/KdmContent.h"

#include <cstdio>
#include <ctime>

#include "crypto/CryptoError.h"

namespace vantrel::crypto {

std::string FormulationName(KdmFormulation formulation) {
    switch (formulation) {
        case KdmFormulation::ModifiedTransitional1:
            return "modified-transitional-1";
        case KdmFormulation::DciAny:
            return "dci-any";
        case KdmFormulation::DciSpecific:
            return "dci-specific";
    }
    return {};
}

std::string KdmTime(Certificate::Time time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &parts);
    return text;
}

Certificate::Time ParseKdmTime(const std::string& text, const std::string& what) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                    &consumed) != 6) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "\"" + text + "\" is not a date and time"));
    }
    std::string zone = text.substr(static_cast<std::size_t>(consumed));
    if (!zone.empty() && zone[0] == '.') {
        zone.erase(0, zone.find_first_not_of("0123456789", 1));
    }
    int offset = 0;
    int zoneHours = 0, zoneMinutes = 0;
    if (zone == "Z") {
        offset = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
               std::sscanf(zone.c_str() + 1, "%2d:%2d", &zoneHours, &zoneMinutes) == 2) {
        offset = (zone[0] == '-' ? -1 : 1) * (zoneHours * 60 + zoneMinutes);
    } else {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "\"" + text + "\" has no time zone"));
    }
    return TimeOfFields(year, month, day, hour, minute, second, offset);
}

Certificate::Time TimeOfFields(int year, int month, int day, int hour, int minute, int second, int offsetMinutes) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return std::chrono::system_clock::from_time_t(timegm(&parts)) - std::chrono::minutes(offsetMinutes);
}

}  // namespace vantrel::crypto
