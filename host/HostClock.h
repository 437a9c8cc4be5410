#pragma once
#include "host/HostResults.h"
#include "host/HostTypes.h"

namespace vantrel::hosting {

/// The time suite: T ticks per second.
class HostClock {
public:
    /// Divisible by 24, 25 and 48000.
    static constexpr host::HostTime kDefaultTicksPerSecond = 254016000000;

    host::HostTime TicksPerSecond() const { return _ticksPerSecond; }
    /// Any value, so that tests can also give a T that is not divisible, or none at all.
    void SetTicksPerSecond(host::HostTime ticks) { _ticksPerSecond = ticks; }

    /// T divided by the rate in integers; refused unless the rate is a positive whole number.
    [[nodiscard]] host::HostResult TicksPerAudioSample(float sampleRate, host::HostTime& outTicks) const;

private:
    host::HostTime _ticksPerSecond = kDefaultTicksPerSecond;
};

}  // namespace vantrel::hosting
