#include "host/HostClock.h"

#include <cmath>

#include "host/HostError.h"

namespace vantrel::hosting {

host_api::HostResult HostClock::TicksPerAudioSample(float sampleRate, host_api::HostTime& outTicks) const {
    if (!(sampleRate >= 1.0F) || std::trunc(sampleRate) != sampleRate) {
        return kResultHostError;
    }
    outTicks = _ticksPerSecond / static_cast<host_api::HostTime>(sampleRate);
    return host_api::kResultOk;
}

}  // namespace vantrel::hosting
