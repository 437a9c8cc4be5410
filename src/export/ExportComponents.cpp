#include "export/ExportJob.h"

#include <filesystem>

#include "base/FileStreamSupport.h"
#include "base/WideText.h"
#include "j2k/J2kFrameEncoder.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/MxfFormatError.h"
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
    components.continuePictureWriter = [](const std::wstring& path, const packaging::PictureTrackInfo& picture,
                                          const std::optional<mxf::TrackEncryption>& encryption) {
        std::error_code error;
        if (!std::filesystem::exists(base::detail::PlatformPath(path), error)) {
            return ContinuedTrack{std::make_unique<mxf::J2kMxfFileWriter>(path, picture, encryption), {}};
        }
        mxf::PictureTrackParameters parameters = mxf::ParametersOf(picture);
        parameters.encryption = encryption;
        mxf::RecoveredEssence kept;
        try {
            kept = mxf::J2kTrackFileWriter::Recover(base::Utf8FromWide(path), parameters);
        } catch (const mxf::MxfFormatError&) {
            // Stopped before its header was whole: it holds nothing to keep.
            return ContinuedTrack{std::make_unique<mxf::J2kMxfFileWriter>(path, picture, encryption), {}};
        }
        std::vector<std::uint8_t> last = std::move(kept.lastFrame);
        return ContinuedTrack{std::make_unique<mxf::J2kMxfFileWriter>(path, picture, kept, encryption),
                              std::move(last)};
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
