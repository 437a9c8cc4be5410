#include "mxf/Environment.h"

#include <algorithm>
#include <chrono>

namespace vantrel::mxf {

Timestamp CurrentUtcTime() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{now - day};
    Timestamp stamp;
    stamp.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    stamp.month = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
    stamp.day = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
    stamp.hour = static_cast<std::uint8_t>(time.hours().count());
    stamp.minute = static_cast<std::uint8_t>(time.minutes().count());
    stamp.second = static_cast<std::uint8_t>(time.seconds().count());
    stamp.quarterMilliseconds = static_cast<std::uint8_t>(time.subseconds().count() / 4);
    return stamp;
}

}  // namespace vantrel::mxf
