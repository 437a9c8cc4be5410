#pragma once
#include <optional>
#include <vector>

#include "base/Standard.h"
#include "export/SubtitleSettings.h"
#include "mxf/EncryptedTriplet.h"
#include "packaging/PackageInfo.h"
#include "packaging/SubtitleDocument.h"
#include "subtitle/Cue.h"
#include "subtitle/CueTiming.h"
#include "subtitle/SubtitleFont.h"

namespace vantrel::exportjob {

/// An export's subtitles from their file and the font they are shown in, read before anything is
/// written and written beside the track files once the passes are done.
class SubtitlePass {
public:
    /// Reads the subtitle file and finds the font (the setting's, or the default through
    /// fontconfig); `range` is the export's whole range. Raises SubtitleError for a file or font it
    /// cannot use, and ExportError when more than two cues would show at once. Writes one line on
    /// standard error for each Bv2.1 limit the cues within the range pass, and for a font larger
    /// than players are sure to take.
    SubtitlePass(const SubtitleSettings& settings, base::Standard standard, const subtitle::CueRange& range,
                 const subtitle::CueTimeBase& editRate);

    /// Writes the subtitles of a reel of `frames` frames from the range's start, in the package's
    /// directory, and names them in package.subtitles; nothing for a reel of no frames. Interop: the DCSubtitle
    /// document and its font in a folder named by the document's identifier. SMPTE: a timed-text track file holding the
    /// SubtitleReel document and its font, encrypted with `encryption` when that is set (SMPTE only).
    /// Raises base::IOException when a file cannot be written.
    void Write(std::int64_t frames, const subtitle::CueTimeBase& editRate, packaging::PackageInfo& package,
               const std::optional<mxf::TrackEncryption>& encryption = std::nullopt) const;

private:
    subtitle::CueTimeBase TimeBase(const subtitle::CueTimeBase& editRate) const;
    void WriteInterop(packaging::SubtitleDocumentInfo& info, const std::vector<subtitle::PackageCue>& cues,
                      const std::wstring& name, packaging::PackageInfo& package) const;
    void WriteSmpte(packaging::SubtitleDocumentInfo& info, const std::vector<subtitle::PackageCue>& cues,
                    std::int64_t frames, const std::wstring& name, packaging::PackageInfo& package,
                    const std::optional<mxf::TrackEncryption>& encryption) const;

    SubtitleSettings _settings;
    base::Standard _standard;
    subtitle::CueRange _range;
    std::vector<subtitle::SourceCue> _cues;
    subtitle::SubtitleFont _font;
};

}  // namespace vantrel::exportjob
