#include "subtitle/CueTiming.h"

#include <algorithm>

namespace vantrel::subtitle {
namespace {

// Times in microseconds at host tick rates of up to 10^12 a second need more than 64 bits.
__extension__ typedef __int128 Wide;

constexpr Wide kMicrosecondsPerSecond = 1000000;

// a / b rounded to the nearest integer, halves away from zero; b > 0.
std::int64_t RoundedQuotient(Wide a, Wide b) {
    const Wide half = b / 2;
    return static_cast<std::int64_t>(a >= 0 ? (a + half) / b : -((-a + half) / b));
}

}  // namespace

std::int64_t UnitsFromMicroseconds(std::int64_t microseconds, const CueRange& range, const CueTimeBase& base) {
    // (us / 10^6 - start / T) * num / den = (us * T - start * 10^6) * num / (10^6 * T * den)
    const Wide offset = Wide{microseconds} * range.ticksPerSecond - Wide{range.start} * kMicrosecondsPerSecond;
    return RoundedQuotient(offset * base.numerator, kMicrosecondsPerSecond * range.ticksPerSecond * base.denominator);
}

std::int64_t UnitsInRange(const CueRange& range, const CueTimeBase& base) {
    return static_cast<std::int64_t>(Wide{range.length} * base.numerator /
                                     (Wide{range.ticksPerSecond} * base.denominator));
}

std::vector<PackageCue> TimeCues(const std::vector<SourceCue>& cues, const CueRange& range, const CueTimeBase& base) {
    const std::int64_t last = UnitsInRange(range, base);
    std::vector<PackageCue> timed;
    for (const SourceCue& cue : cues) {
        const std::int64_t in = std::clamp<std::int64_t>(UnitsFromMicroseconds(cue.begin, range, base), 0, last);
        const std::int64_t out = std::clamp<std::int64_t>(UnitsFromMicroseconds(cue.end, range, base), 0, last);
        if (out > in) {
            timed.push_back({in, out, cue.text, cue.number});
        }
    }
    std::stable_sort(timed.begin(), timed.end(), [](const PackageCue& a, const PackageCue& b) { return a.in < b.in; });
    return timed;
}

}  // namespace vantrel::subtitle
