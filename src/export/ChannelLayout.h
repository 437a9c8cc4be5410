#pragma once
#include <cstdint>

namespace vantrel::exportjob {

/// Channels of a host channel-type code: 1 for mono, 2 for stereo, 6 for 5.1; -1 for any other code.
constexpr std::int32_t ChannelCountOfChannelType(std::int32_t channelType) {
    switch (channelType) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 6;
        default:
            return -1;
    }
}

}  // namespace vantrel::exportjob
