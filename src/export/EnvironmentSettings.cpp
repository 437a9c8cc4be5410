#include "export/EnvironmentSettings.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "export/ExportError.h"

namespace vantrel::exportjob {
namespace {

constexpr std::int32_t kDefaultQuality = 54;
constexpr std::size_t kMaxThreads = 256;

// The whole number the text is, and nothing else.
bool ParseWhole(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// cgroup v2's "max PERIOD" or "QUOTA PERIOD": the cores the quota amounts to, rounded up; 0 when unlimited.
std::size_t CgroupCores() {
    std::ifstream file("/sys/fs/cgroup/cpu.max");
    std::string quota;
    long long period = 0;
    if (!(file >> quota >> period) || quota == "max" || period <= 0) {
        return 0;
    }
    long long amount = 0;
    if (!ParseWhole(quota, amount) || amount <= 0) {
        return 0;
    }
    return static_cast<std::size_t>((amount + period - 1) / period);
}

}  // namespace

std::int32_t QualityFromEnvironment() {
    const char* text = std::getenv("VANTREL_DCP_QUALITY");
    if (text == nullptr) {
        return kDefaultQuality;
    }
    long long value = 0;
    if (!ParseWhole(text, value) || value < 45 || value > 66 || value % 3 != 0) {
        BOOST_THROW_EXCEPTION(ExportError(
            "VANTREL_DCP_QUALITY", "\"" + std::string(text) + "\" is not one of 45, 48, 51, 54, 57, 60, 63, 66"));
    }
    return static_cast<std::int32_t>(value);
}

std::size_t AvailableCores() {
    std::size_t cores = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        cores = static_cast<std::size_t>(CPU_COUNT(&set));
    }
    if (cores == 0) {
        cores = std::thread::hardware_concurrency();
    }
    if (const std::size_t quota = CgroupCores(); quota > 0) {
        cores = std::min(cores, quota);
    }
    return std::max<std::size_t>(cores, 1);
}

std::size_t ThreadsFromEnvironment() {
    const char* text = std::getenv("VANTREL_DCP_THREADS");
    if (text == nullptr) {
        return AvailableCores();
    }
    long long value = 0;
    if (!ParseWhole(text, value) || value < 1 || value > static_cast<long long>(kMaxThreads)) {
        BOOST_THROW_EXCEPTION(
            ExportError("VANTREL_DCP_THREADS", "\"" + std::string(text) + "\" is not a whole number from 1 to 256"));
    }
    return static_cast<std::size_t>(value);
}

bool ResumeFromEnvironment() {
    const char* text = std::getenv("VANTREL_DCP_RESUME");
    if (text == nullptr || std::string_view(text) == "0") {
        return false;
    }
    if (std::string_view(text) != "1") {
        BOOST_THROW_EXCEPTION(ExportError("VANTREL_DCP_RESUME", "\"" + std::string(text) + "\" is not 1 or 0"));
    }
    return true;
}

}  // namespace vantrel::exportjob
