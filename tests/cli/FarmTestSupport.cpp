// SPDX-License-Identifier: MIT
#include "cli/FarmTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {

void MakeFarmClip(const std::filesystem::path& file, int seconds) {
    const std::string length = std::to_string(seconds);
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=24:duration=" + length, "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000:duration=" + length, "-ac", "2", "-c:v", "mpeg4", "-g", "12", "-q:v",
            "5", "-c:a", "pcm_s16le", file.string()});
}

std::vector<std::string> EssenceDigests(const std::filesystem::path& trackFile) {
    const ProcessResult result = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", trackFile.string(), "-map", "0",
                                             "-c", "copy", "-f", "framemd5", "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> digests;
    for (const std::string& line : Lines(result.out)) {
        if (!line.empty() && line.front() != '#') {
            digests.push_back(line.substr(line.rfind(',') + 1));  // the packet's digest
        }
    }
    return digests;
}

std::filesystem::path OnlyFile(const std::filesystem::path& directory, const std::string& suffix) {
    const std::vector<std::filesystem::path> files = FilesLike(directory, "", suffix);
    return files.size() == 1 ? files.front() : std::filesystem::path();
}

void ExpectSharedCheckerPasses(const std::filesystem::path& package) {
    const std::filesystem::path checker = std::filesystem::path(VANTREL_SHARED_DIR) / "tools" / "check-package";
    if (!std::filesystem::exists(checker)) {
        GTEST_SKIP() << "no package checker at " << checker << " (the shared folder is absent)";
    }
    const ProcessResult result = RunProgram({checker.string(), package.string()});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, testing::HasSubstr("package OK"));
}

}  // namespace vantrel::hosting::cli::test
