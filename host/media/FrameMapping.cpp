// SPDX-License-Identifier: MIT
#include "host/media/FrameMapping.h"

#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/rational.h>
}

namespace vantrel::hosting::media {
namespace {

__extension__ using Wide = __int128;

constexpr std::int64_t kMostSpeedTerm = std::int64_t{1} << 20;

void CheckRate(TimeBase rate, const char* what) {
    if (rate.num <= 0 || rate.den <= 0) {
        throw std::invalid_argument(std::string(what) + " frame rate is not positive");
    }
}

}  // namespace

bool RatesNear(TimeBase inputRate, TimeBase packageRate) {
    CheckRate(inputRate, "the input's");
    CheckRate(packageRate, "the package's");
    // |input - package| <= package / 1000, across the denominators.
    const Wide input = Wide(inputRate.num) * packageRate.den;
    const Wide package = Wide(packageRate.num) * inputRate.den;
    const Wide difference = input > package ? input - package : package - input;
    return difference * 1000 <= package;
}

FrameMapping DefaultFrameMapping(TimeBase inputRate, TimeBase packageRate) {
    return RatesNear(inputRate, packageRate) ? FrameMapping::Frames : FrameMapping::Time;
}

PlaybackSpeed SpeedOf(FrameMapping mapping, TimeBase inputRate, TimeBase packageRate) {
    if (mapping == FrameMapping::Time) {
        return {};
    }
    CheckRate(inputRate, "the input's");
    CheckRate(packageRate, "the package's");
    // Frame N lasts from N / input to N / package: package / input input seconds per package second.
    int num = 0;
    int den = 0;
    av_reduce(&num, &den, packageRate.num * inputRate.den, packageRate.den * inputRate.num, kMostSpeedTerm);
    return {num, den};
}

}  // namespace vantrel::hosting::media
