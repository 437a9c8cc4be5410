#pragma once
// Test support for the verifier's tests: one package exported through the plug-in (made once per
// test program), copies of it to damage, and the edits a damaged copy needs.
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

namespace vantrel::verify::test {

using testsupport::TempDirectory;

/// A package of one second, Flat, 24 frames per second, 5.1, exported through the built plug-in
/// the first time it is asked for; it stays for the test program's life.
const std::filesystem::path& ExportedPackage();

/// A package of five seconds, Flat, 24 frames per second, pictures alone, with French subtitles
/// of two cues (at 4 s and 4.5 s) from a SubRip file, exported through the built plug-in once.
const std::filesystem::path& SubtitledPackage();

/// The package file whose name ends with `suffix` ("_video.mxf", "_audio.mxf", "CPL_" as prefix
/// when `prefix` is set).
std::filesystem::path PackageFile(const std::filesystem::path& package, const std::string& part, bool prefix = false);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

/// Replaces the first `from` in the file with `to`; fails the test when there is none.
void ReplaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to);

/// Brings the packing list's Hash and Size and the asset map's Length of every asset in line with
/// the files, as a tool that wrote the damaged files itself would.
void Repack(const std::filesystem::path& package);

}  // namespace vantrel::verify::test
