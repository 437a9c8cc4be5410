#pragma once
#include "host_api/HostResults.h"
#include "host_api/HostTypes.h"

namespace vantrel::hosting {

/// The time suite: T ticks per second.
class HostClock {
public:
    /// Divisible by 24, 25 and 48000.
    static constexpr host_api::HostTime kDefaultTicksPerSecond = 254016000000;

    host_api::HostTime TicksPerSecond() const { return _ticksPerSecond; }
    /// Any value, so that tests can also give a T that is not divisible, or none at all.
    void SetTicksPerSecond(host_api::HostTime ticks) { _ticksPerSecond = ticks; }

    /// T divided by the rate in integers; refused unless the rate is a positive whole number.
    [[nodiscard]] host_api::HostResult TicksPerAudioSample(float sampleRate, host_api::HostTime& outTicks) const;

private:
    host_api::HostTime _ticksPerSecond = kDefaultTicksPerSecond;
};

}  // namespace vantrel::hosting
