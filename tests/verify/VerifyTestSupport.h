#pragma once
// Test support for the verifier's tests: one package exported through the plug-in (made once per
// test program), a SMPTE package of its frames, copies of them to damage, and the edits a damaged
// copy needs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "packaging/CompositionSettings.h"
#include "support/TempDirectory.h"
#include "support/Text.h"

namespace vantrel::verify::test {

using testsupport::ReadText;
using testsupport::TempDirectory;

/// A package of one second, Flat, 24 frames per second, 5.1, exported through the built plug-in
/// the first time it is asked for; it stays for the test program's life.
const std::filesystem::path& ExportedPackage();

/// What a SMPTE package of the exported frames is, beyond a Flat 5.1 feature.
struct SmpteChoices {
    std::int64_t rate = 24;
    std::int64_t frames = 24;  ///< the exported package's frames, repeated
    packaging::ContentKind kind = packaging::ContentKind::Feature;
    std::vector<packaging::ReelMarker> markers = {{"FFEC", 20}, {"FFMC", 22}};
};

/// Writes into `directory` a SMPTE package of the exported package's pictures and of silence, its
/// track files by src/mxf and its documents by src/packaging, as a SMPTE export writes them.
void MakeSmptePackage(const std::filesystem::path& directory, const SmpteChoices& choices);

/// The SMPTE package of the default choices, made the first time it is asked for; it stays for the
/// test program's life.
const std::filesystem::path& SmptePackage();

/// A package of five seconds, Flat, 24 frames per second, pictures alone, with French subtitles
/// of two cues (at 4 s and 4.5 s) from a SubRip file, exported through the built plug-in once.
const std::filesystem::path& SubtitledPackage();
/// The same as a SMPTE package: the subtitles in a timed-text track file.
const std::filesystem::path& SmpteSubtitledPackage();

/// The package file whose name ends with `suffix` ("_video.mxf", "_audio.mxf", "CPL_" as prefix
/// when `prefix` is set).
std::filesystem::path PackageFile(const std::filesystem::path& package, const std::string& part, bool prefix = false);

void WriteText(const std::filesystem::path& path, const std::string& text);

/// Replaces the first `from` in the file with `to`; fails the test when there is none.
void ReplaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to);

/// Brings the packing list's Hash and Size and the asset map's Length of every asset in line with
/// the files, and (unless `playlistHashes` is false) a SMPTE playlist's Hash of each track file, as
/// a tool that wrote the damaged files itself would (the playlist first, so that its own digest is
/// the new one's).
void Repack(const std::filesystem::path& package, bool playlistHashes = true);

}  // namespace vantrel::verify::test
