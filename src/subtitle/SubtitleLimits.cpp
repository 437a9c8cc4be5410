// SMPTE RDD 52:2020 (Bv2.1) 7.2.4 and 7.2.7; ST 429-2 8.4.4 for the cues shown at once.
#include "subtitle/SubtitleLimits.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace vantrel::subtitle {
namespace {

std::string Seconds(std::int64_t units, std::int64_t unitsPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(units) / static_cast<double>(unitsPerSecond));
    return text;
}

std::size_t LongestLine(const PackageCue& cue) {
    std::size_t longest = 0;
    for (const CueLine& line : cue.text.lines) {
        longest = std::max(longest, CharacterCount(line));
    }
    return longest;
}

// "cue N" of the first cue that fails the test and how many do; empty when none.
std::string Offenders(const std::vector<PackageCue>& cues, const std::function<bool(const PackageCue&)>& fails) {
    const auto first = std::find_if(cues.begin(), cues.end(), fails);
    if (first == cues.end()) {
        return {};
    }
    const auto count = std::count_if(cues.begin(), cues.end(), fails);
    return "cue " + std::to_string(first->number) + (count > 1 ? " and " + std::to_string(count - 1) + " more" : "");
}

}  // namespace

std::vector<std::string> LimitWarnings(const std::vector<PackageCue>& cues, std::int64_t unitsPerSecond) {
    std::vector<std::string> warnings;
    if (const std::string which =
            Offenders(cues, [](const PackageCue& cue) { return cue.text.lines.size() > kMostLines; });
        !which.empty()) {
        warnings.push_back(which + " ha" + (which.find("more") == std::string::npos ? "s" : "ve") + " more than " +
                           std::to_string(kMostLines) + " lines, more than the Bv2.1 profile allows");
    }
    if (const std::string which =
            Offenders(cues, [](const PackageCue& cue) { return LongestLine(cue) > kMostCharacters; });
        !which.empty()) {
        warnings.push_back(which + ": a line of more than " + std::to_string(kMostCharacters) +
                           " characters, more than the Bv2.1 profile allows");
    } else if (const std::string advised =
                   Offenders(cues, [](const PackageCue& cue) { return LongestLine(cue) > kMostCharactersAdvised; });
               !advised.empty()) {
        warnings.push_back(advised + ": a line of more than " + std::to_string(kMostCharactersAdvised) +
                           " characters, more than the Bv2.1 profile advises");
    }
    if (!cues.empty() && cues.front().in < kFirstCueSeconds * unitsPerSecond) {
        warnings.push_back("cue " + std::to_string(cues.front().number) + " starts at " +
                           Seconds(cues.front().in, unitsPerSecond) + ", before the " +
                           std::to_string(kFirstCueSeconds) + " s the Bv2.1 profile asks of the first subtitle");
    }
    return warnings;
}

std::int64_t FirstCueOverTheLimitAtOnce(const std::vector<PackageCue>& cues) {
    std::vector<std::int64_t> showingUntil;
    for (const PackageCue& cue : cues) {
        std::erase_if(showingUntil, [&cue](std::int64_t out) { return out <= cue.in; });
        if (showingUntil.size() >= kMostCuesAtOnce) {
            return cue.number;
        }
        showingUntil.push_back(cue.out);
    }
    return 0;
}

}  // namespace vantrel::subtitle
