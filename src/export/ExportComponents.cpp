#include "export/ExportJob.h"
#include "j2k/J2kFrameEncoder.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "packaging/InteropXmlWriter.h"

namespace vantrel::exportjob {

ExportComponents ExportComponents::Real() {
    ExportComponents components;
    components.makeEncoder = [](const j2k::EncoderSettings& settings, const j2k::Executor& executor) {
        return std::make_unique<j2k::J2kFrameEncoder>(settings, executor);
    };
    components.makePictureWriter = [](const std::wstring& path, const packaging::PictureTrackInfo& picture,
                                      const std::optional<mxf::TrackEncryption>& encryption) {
        return std::make_unique<mxf::J2kMxfFileWriter>(path, picture, encryption);
    };
    components.makeSoundWriter = [](const std::wstring& path, const packaging::SoundTrackInfo& sound,
                                    const std::optional<mxf::TrackEncryption>& encryption) {
        return std::make_unique<mxf::PcmMxfFileWriter>(path, sound, encryption);
    };
    components.makeXmlWriter = [](const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound,
                                  const std::shared_ptr<const packaging::DocumentSigner>& signer) {
        auto writer = std::make_unique<packaging::InteropXmlWriter>(picture, sound, nullptr);
        writer->SignWith(signer);
        return writer;
    };
    return components;
}

}  // namespace vantrel::exportjob
