#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "subtitle/Cue.h"

// What the Bv2.1 application profile (SMPTE RDD 52, 7.2) and the subtitle formats allow.
namespace vantrel::subtitle {

inline constexpr std::size_t kMostLines = 3;
inline constexpr std::size_t kMostCharactersAdvised = 52;
inline constexpr std::size_t kMostCharacters = 79;
inline constexpr std::int64_t kFirstCueSeconds = 4;
inline constexpr std::size_t kMostCuesAtOnce = 2;
/// The largest subtitle document players are sure to take.
inline constexpr std::uintmax_t kDocumentSizeLimit = 262144;

/// One sentence for each limit the cues pass, naming the first cue concerned and how many there
/// are: more lines than kMostLines, lines longer than kMostCharacters (or kMostCharactersAdvised),
/// a first cue before kFirstCueSeconds. Cues are in units of `unitsPerSecond`; empty when all is
/// within the limits.
std::vector<std::string> LimitWarnings(const std::vector<PackageCue>& cues, std::int64_t unitsPerSecond);

/// The number of the first cue that shows while kMostCuesAtOnce others do, or 0 when there is
/// none. Cues must be ordered by `in`.
std::int64_t FirstCueOverTheLimitAtOnce(const std::vector<PackageCue>& cues);

}  // namespace vantrel::subtitle
