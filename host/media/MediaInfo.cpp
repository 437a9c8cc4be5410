// SPDX-License-Identifier: MIT
#include "host/media/MediaInfo.h"

#include "host/media/StreamDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace vantrel::hosting::media {

MediaInfo MediaInfo::Probe(const std::filesystem::path& path, std::optional<std::int64_t> sequenceStart) {
    const FormatContextPtr format = OpenInput(path, std::nullopt, sequenceStart);
    AVFormatContext* opened = format.get();
    MediaInfo info;
    const int video = BestStreamIndex(*opened, StreamKind::Video);
    info.hasVideo = video >= 0;
    if (info.hasVideo) {
        info.videoFrameRate = StreamFrameRate(*opened->streams[video]);
    }
    const int sound = BestStreamIndex(*opened, StreamKind::Audio);
    info.hasSound = sound >= 0;
    info.soundChannels = info.hasSound ? opened->streams[sound]->codecpar->ch_layout.nb_channels : 0;
    info.imageSequence = IsImageSequence(*opened);
    return info;
}

}  // namespace vantrel::hosting::media
