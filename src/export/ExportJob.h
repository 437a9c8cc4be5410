#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Uuid.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"
#include "host_api/StandardParams.h"
#include "j2k/Executor.h"
#include "j2k/FrameEncoder.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/MxfFileWriter.h"
#include "packaging/DocumentSigner.h"
#include "packaging/MxfXmlWriter.h"
#include "packaging/TrackInfo.h"

// The export job; "export" itself is a keyword.
namespace vantrel::exportjob {

/// A picture track file an interrupted export left, continued after its last whole frame.
struct ContinuedTrack {
    std::unique_ptr<mxf::MxfFileWriter> writer;  // FramesWritten() counts the frames kept
    std::vector<std::uint8_t> lastFrame;         // the last of them; empty when none is kept
};

/// What the job builds its encoder, track-file writers and packaging writer with. The defaults are
/// the real classes; tests put recording ones in their place.
struct ExportComponents {
    // executor spreads each frame's work over the export's threads; it outlives the encoder.
    std::function<std::unique_ptr<j2k::FrameEncoder>(const j2k::EncoderSettings&, const j2k::Executor& executor)>
        makeEncoder;
    // The track files' encryption is set for an encrypted export, the documents' signer for a signed one.
    std::function<std::unique_ptr<mxf::MxfFileWriter>(const std::wstring& path, const packaging::PictureTrackInfo&,
                                                      const std::optional<mxf::TrackEncryption>&)>
        makePictureWriter;
    // Continues the picture track file at `path` after its last whole frame (encrypted with the key of
    // the encryption, when set, as its kept frames are); one that is not there or holds no whole
    // header is made anew.
    std::function<ContinuedTrack(const std::wstring& path, const packaging::PictureTrackInfo&,
                                 const std::optional<mxf::TrackEncryption>&)>
        continuePictureWriter;
    std::function<std::unique_ptr<mxf::MxfFileWriter>(const std::wstring& path, const packaging::SoundTrackInfo&,
                                                      const std::optional<mxf::TrackEncryption>&)>
        makeSoundWriter;
    std::function<std::unique_ptr<packaging::MxfXmlWriter>(
        const packaging::PictureTrackInfo&, const packaging::SoundTrackInfo&,
        const std::shared_ptr<const packaging::DocumentSigner>& signer)>
        makeXmlWriter;
    // Frames encoded at once (0: the export's thread setting); the track file is written in frame order
    // whatever the number.
    std::size_t concurrency = 0;
    // The track files' asset identifiers.
    std::function<base::Uuid()> newUuid = base::NewUuid;

    // The real classes, encoding with the export's thread setting.
    static ExportComponents Real();
};

/// Runs one export for the export selector, or with VANTREL_DCP_RESUME=1 continues the interrupted
/// export in the package directory: its whole picture frames are kept and only the others rendered
/// and encoded; sound and documents are written as by an export that was never interrupted. A journal
/// beside the package says how far an unfinished export got (packaging::ExportJournal) until the
/// finished package is on the disk. Never throws: 0 done, 1 cancelled by the user,
/// kResultOutOfMemory when a needed suite is missing, kResultExportFailed (with one line on standard
/// error naming the cause) when the export failed.
[[nodiscard]] host_api::HostResult RunExport(host_api::StandardParams* standardParams, host_api::ExportRecord* record);
[[nodiscard]] host_api::HostResult RunExport(host_api::StandardParams* standardParams, host_api::ExportRecord* record,
                                             const ExportComponents& components);

}  // namespace vantrel::exportjob
