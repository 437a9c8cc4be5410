// SPDX-License-Identifier: MIT
#include "host/cli/PackageReport.h"

#include <algorithm>
#include <vector>

#include "host/cli/PackageDirectoryLock.h"
#include "host/cli/Utf8.h"
#include "host/media/MediaTime.h"

namespace vantrel::hosting::cli {

void PrintPackageReport(std::FILE* out, const PackageContents& contents) {
    std::vector<std::filesystem::directory_entry> files;
    for (const auto& entry : std::filesystem::directory_iterator(contents.directory)) {
        if (entry.is_regular_file() && entry.path().filename() != PackageDirectoryLock::kFileName) {
            files.push_back(entry);
        }
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    std::size_t widest = 0;
    for (const auto& file : files) {
        widest = std::max(widest, file.path().filename().string().size());
    }

    std::fprintf(out, "Package: %s\n", Printable(contents.directory.string()).c_str());
    for (const auto& file : files) {
        std::fprintf(out, "  %-*s %12llu bytes\n", static_cast<int>(widest),
                     Printable(file.path().filename().string()).c_str(),
                     static_cast<unsigned long long>(file.file_size()));
    }
    std::fprintf(out, "  %lld frames at %d fps, %s; ", static_cast<long long>(contents.frames), contents.frameRate,
                 media::FormatTime(contents.frames, {1, contents.frameRate}).c_str());
    if (contents.width > 0) {
        std::fprintf(out, "pictures %dx%d, ", contents.width, contents.height);
    } else {
        std::fprintf(out, "no pictures, ");
    }
    std::fprintf(out, "%s\n", contents.sound == "no sound" ? "no sound" : ("sound " + contents.sound).c_str());
    if (contents.framesKept) {
        std::fprintf(out, "  %lld frames kept from the interrupted export, %lld encoded\n",
                     static_cast<long long>(*contents.framesKept),
                     static_cast<long long>(contents.frames - *contents.framesKept));
    }
}

void WarnOfShortReel(std::FILE* err, const PackageContents& contents) {
    if (contents.frames >= contents.frameRate) {
        return;
    }
    std::fprintf(err,
                 "vantrel-dcp: warning: the reel lasts %lld %s (%s), less than the one second (%d frames) a reel "
                 "must last: checkers call it an error, and servers may refuse it\n",
                 static_cast<long long>(contents.frames), contents.frames == 1 ? "frame" : "frames",
                 media::FormatTime(contents.frames, {1, contents.frameRate}).c_str(), contents.frameRate);
}

}  // namespace vantrel::hosting::cli
