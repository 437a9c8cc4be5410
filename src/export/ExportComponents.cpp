#include <algorithm>
#include <thread>

#include "export/ExportJob.h"
#include "j2k/J2kFrameEncoder.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "packaging/InteropXmlWriter.h"

namespace vantrel::exportjob {

// Each encoding slot holds a frame of samples and OpenJPEG's working memory (some 100 MB at 2K),
// so the number of frames in flight is bounded as well as matched to the cores.
constexpr std::size_t kMaxFramesInFlight = 16;

ExportComponents ExportComponents::Real() {
    ExportComponents components;
    components.makeEncoder = [](const j2k::EncoderSettings& settings) {
        return std::make_unique<j2k::J2kFrameEncoder>(settings);
    };
    components.makePictureWriter = [](const std::wstring& path, const packaging::PictureTrackInfo& picture) {
        return std::make_unique<mxf::J2kMxfFileWriter>(path, picture);
    };
    components.makeSoundWriter = [](const std::wstring& path, const packaging::SoundTrackInfo& sound) {
        return std::make_unique<mxf::PcmMxfFileWriter>(path, sound);
    };
    components.makeXmlWriter = [](const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound) {
        return std::make_unique<packaging::InteropXmlWriter>(picture, sound, nullptr);
    };
    components.concurrency =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxFramesInFlight);
    return components;
}

}  // namespace vantrel::exportjob
