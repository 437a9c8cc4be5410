// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::hosting::cli {

/// What an export put in its package, beside the files themselves.
struct PackageContents {
    std::filesystem::path directory;
    std::int64_t frames;
    int frameRate;
    int width;  // 0 without pictures
    int height;
    std::string sound;  // "stereo", "5.1" or "no sound"
    // Of the frames, those an interrupted export had made; none: the export was not resumed.
    std::optional<std::int64_t> framesKept = {};
};

/// Where the package is, its files with their sizes, its frames and duration, and how many of the
/// frames a resumed export kept and encoded.
void PrintPackageReport(std::FILE* out, const PackageContents& contents);

/// One line on `err` when the package's reel lasts less than the second that every reel must
/// last (servers and checkers refuse shorter ones); nothing otherwise.
void WarnOfShortReel(std::FILE* err, const PackageContents& contents);

}  // namespace vantrel::hosting::cli
