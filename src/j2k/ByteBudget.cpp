#include "j2k/ByteBudget.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "base/Exception.h"
#include "j2k/CinemaProfile.h"

namespace vantrel::j2k {

std::int64_t ByteBudget(const EncoderSettings& settings) {
    if (settings.bitRate < 1 || settings.bitRate > 2147 || settings.frameRateNumerator < 1 ||
        settings.frameRateDenominator < 1) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("No byte budget for " + std::to_string(settings.bitRate) +
                                                    " Mbit/s at " + std::to_string(settings.frameRateNumerator) + "/" +
                                                    std::to_string(settings.frameRateDenominator) +
                                                    " frames per second"));
    }
    const std::int32_t bytesPerSecond = settings.bitRate * 1000000 / 8;
    if (settings.frameRateDenominator > std::numeric_limits<std::int64_t>::max() / bytesPerSecond) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Frame rate denominator " +
                                                    std::to_string(settings.frameRateDenominator) + " is too large"));
    }
    const std::int64_t budget = bytesPerSecond * settings.frameRateDenominator / settings.frameRateNumerator;
    return settings.halveBudget ? budget / 2 : budget;
}

std::int64_t ComponentBudget(const EncoderSettings& settings) {
    constexpr std::int64_t kBytesPerSecond = profile::kMaxComponentBytes * 24;
    if (settings.frameRateNumerator < 1 || settings.frameRateDenominator < 1) {
        BOOST_THROW_EXCEPTION(
            std::invalid_argument("No component budget at " + std::to_string(settings.frameRateNumerator) + "/" +
                                  std::to_string(settings.frameRateDenominator) + " frames per second"));
    }
    // A denominator this large gives a rate below 24 frames per second anyway.
    if (settings.frameRateDenominator > std::numeric_limits<std::int64_t>::max() / kBytesPerSecond) {
        return profile::kMaxComponentBytes;
    }
    return std::min(profile::kMaxComponentBytes,
                    kBytesPerSecond * settings.frameRateDenominator / settings.frameRateNumerator);
}

}  // namespace vantrel::j2k
