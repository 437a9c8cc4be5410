#pragma once
// The subtitle documents a playlist plays: Interop's DCSubtitle with the font it loads, SMPTE's
// timed-text track file with its document and fonts.
#include <filesystem>
#include <functional>
#include <string>

#include "verify/EncryptedFrames.h"
#include "verify/Findings.h"
#include "verify/PackageDocuments.h"

namespace vantrel::verify {

/// The reel a subtitle document plays in.
struct SubtitleReel {
    std::string playlist;                  ///< the playlist's file name, for notes
    std::int64_t frames = 0;               ///< the reel's length in edit units
    EditRate editRate;                     ///< the reel's
    const PlaylistTrack* track = nullptr;  ///< its MainSubtitle
};

/// Checks a DCSubtitle document at `path` (`name` in the asset map): well-formed, with SubtitleID
/// (the playlist's Id), MovieTitle, ReelNumber and Language (its primary language the playlist's);
/// the font its LoadFont names beside it, in the asset map (`mapped` tells, by the path the asset
/// map gives), within 640 KiB; every cue's times well formed, its TimeIn before its TimeOut, its
/// TimeOut within the reel; at most two cues at once; the Bv2.1 limits as warnings.
void CheckInteropSubtitle(const std::filesystem::path& path, const std::string& name, const SubtitleReel& reel,
                          const std::function<bool(const std::string& path)>& mapped, Findings& findings);

/// Checks the SubtitleReel document of the timed-text track file at `path` as CheckInteropSubtitle
/// does, its Id the descriptor's ResourceID, its times in edit units of its TimeCodeRate, and every
/// font its LoadFont names carried in the file (a warning above 10 MiB together); a Language the
/// Bv2.1 profile asks. What the track file's structure lacks is the track-file check's to say.
/// An encrypted file is checked only when `keys` holds its key: the document and every font
/// decrypted, each font's integrity pack checked (the document's is the track-file check's).
void CheckSmpteSubtitle(const std::filesystem::path& path, const std::string& name, const SubtitleReel& reel,
                        const ContentKeys& keys, Findings& findings);

}  // namespace vantrel::verify
