// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::hosting::cli::test {

/// A clip of moving pictures (320x180, 24 fps, a key frame every 12) and a 48 kHz stereo tone of
/// 16-bit samples, `seconds` long; a failure fails the calling test.
void MakeFarmClip(const std::filesystem::path& file, int seconds);

/// Every essence frame's digest as ffmpeg reads the track file without decoding (-c copy).
std::vector<std::string> EssenceDigests(const std::filesystem::path& trackFile);

/// The one file of a package directory whose name ends with `suffix`; empty when there is not one.
std::filesystem::path OnlyFile(const std::filesystem::path& directory, const std::string& suffix);

/// Runs the shared package checker on `package` and expects it to pass; skips when it is absent.
void ExpectSharedCheckerPasses(const std::filesystem::path& package);

}  // namespace vantrel::hosting::cli::test
