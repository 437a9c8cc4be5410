// Soundfield groups and channels of SMPTE 428-12 / 429-2, labelled as SMPTE 377-4 describes.
#include "mxf/SoundfieldLayout.h"

#include <array>

namespace vantrel::mxf {

namespace {

constexpr McaLabelName kGroup51{dict::Soundfield51, u"sg51", u"5.1"};
constexpr McaLabelName kGroup71Ds{dict::Soundfield71Ds, u"sg71", u"7.1DS"};

constexpr McaLabelName kLeft{dict::ChannelL, u"chL", u"Left"};
constexpr McaLabelName kRight{dict::ChannelR, u"chR", u"Right"};
constexpr McaLabelName kCenter{dict::ChannelC, u"chC", u"Center"};
constexpr McaLabelName kLfe{dict::ChannelLfe, u"chLFE", u"LFE"};

constexpr std::array kStereo{kLeft, kRight};
constexpr std::array kFivePointOne{kLeft,
                                   kRight,
                                   kCenter,
                                   kLfe,
                                   McaLabelName{dict::ChannelLs, u"chLs", u"Left Surround"},
                                   McaLabelName{dict::ChannelRs, u"chRs", u"Right Surround"}};
constexpr std::array kSevenPointOneDs{kLeft,
                                      kRight,
                                      kCenter,
                                      kLfe,
                                      McaLabelName{dict::ChannelLss, u"chLss", u"Left Side Surround"},
                                      McaLabelName{dict::ChannelRss, u"chRss", u"Right Side Surround"},
                                      McaLabelName{dict::ChannelLrs, u"chLrs", u"Left Rear Surround"},
                                      McaLabelName{dict::ChannelRrs, u"chRrs", u"Right Rear Surround"}};

constexpr SoundfieldLayout kLayouts[] = {
    {kGroup51, kStereo},
    {kGroup51, kFivePointOne},
    {kGroup71Ds, kSevenPointOneDs},
};

}  // namespace

const SoundfieldLayout* SoundfieldLayoutFor(std::int32_t channelCount) {
    for (const SoundfieldLayout& layout : kLayouts) {
        if (static_cast<std::int32_t>(layout.channels.size()) == channelCount) {
            return &layout;
        }
    }
    return nullptr;
}

}  // namespace vantrel::mxf
