#pragma once
#include <cstdint>

namespace vantrel::exportjob {

/// Channels of a host channel-type code: 1 for mono, 2 for stereo, 6 for 5.1, 8 for our 7.1 DS; -1 for any other
/// code.
constexpr std::int32_t ChannelCountOfChannelType(std::int32_t channelType) {
    switch (channelType) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 6;
        case 71:
            return 8;
        default:
            return -1;
    }
}

}  // namespace vantrel::exportjob
