#include "host/HostClock.h"

#include <cmath>

#include "host/HostError.h"

namespace vantrel::hosting {

host::HostResult HostClock::TicksPerAudioSample(float sampleRate, host::HostTime& outTicks) const {
    if (!(sampleRate >= 1.0F) || std::trunc(sampleRate) != sampleRate) {
        return kResultHostError;
    }
    outTicks = _ticksPerSecond / static_cast<host::HostTime>(sampleRate);
    return host::kResultOk;
}

}  // namespace vantrel::hosting
