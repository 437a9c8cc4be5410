// Issue dates in the XML Schema dateTime form (UTC, "Z" offset, whole seconds).
#include "packaging/IssueDate.h"

#include <cstdio>

namespace vantrel::packaging {

std::string IssueDateText(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const sys_seconds seconds = floor<std::chrono::seconds>(moment);
    const sys_days day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{seconds - day};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

std::string IssueDateNow() { return IssueDateText(std::chrono::system_clock::now()); }

}  // namespace vantrel::packaging
