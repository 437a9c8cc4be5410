// SPDX-License-Identifier: MIT
// vantrel-dcp and the package directory: one package per directory, replaced only when asked and
// then file by file as the previous package names them, only once the new one is complete, one
// export at a time, and nothing left behind by an export that fails.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kLockFile = ".vantrel-dcp.lock";
constexpr const char* kStagingFolder = ".vantrel-dcp-staging";

// Every file under `directory` (by its path inside it) with its bytes, and every directory.
std::map<std::string, std::string> Contents(const fs::path& directory) {
    std::map<std::string, std::string> contents;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(directory, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        const std::string name = fs::relative(entry->path(), directory).string();
        contents[name] = entry->is_regular_file() && !entry->is_symlink() ? ReadText(entry->path()) : "(not a file)";
    }
    return contents;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// An Interop asset map of one asset at `path`.
std::string AssetMapListing(const std::string& path) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AssetMap xmlns=\"http://www.digicine.com/PROTO-ASDCP-AM-20040311#\">\n"
           "  <Id>urn:uuid:0f6b4c1e-3a7d-4d55-9a51-4b8e0b8f6c01</Id>\n  <VolumeCount>1</VolumeCount>\n"
           "  <AssetList><Asset><Id>urn:uuid:6f1e1f7a-0c51-4b8e-9d8e-2b6a5d8f1a02</Id><ChunkList><Chunk>"
           "<Path>" +
           path +
           "</Path><VolumeIndex>1</VolumeIndex><Offset>0</Offset><Length>4</Length>"
           "</Chunk></ChunkList></Asset></AssetList>\n</AssetMap>\n";
}

// An Interop packing list of one asset, known by its original file name alone.
std::string PackingListOf(const std::string& originalFileName) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<PackingList xmlns=\"http://www.digicine.com/PROTO-ASDCP-PKL-20040311#\">\n"
           "  <Id>urn:uuid:2d4a0a3e-8f1c-4c3b-a1d2-7e6f5a4b3c03</Id>\n"
           "  <AssetList><Asset><Id>urn:uuid:9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c04</Id>"
           "<OriginalFileName>" +
           originalFileName + "</OriginalFileName></Asset></AssetList>\n</PackingList>\n";
}

class PackageDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x36", "-frames:v", "1", still.string()});
        ASSERT_FALSE(HasFailure());
    }

    // A one-second export (24 frames, the shortest whole reel) of a small still into `output`.
    ProcessResult Export(const fs::path& output, const std::vector<std::string>& options = {}) const {
        std::vector<std::string> arguments{"export", still.string(), "-o", output.string(), "--duration", "1"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunCli(arguments);
    }

    TempDirectory dir;
    const fs::path still = dir / "still.png";
};

// What shows that a directory holds a package.
struct HeldPackage {
    const char* name;
    const char* file;  // written in the directory; empty: a package of ours
    const char* text;
};

class HeldPackageTest : public PackageDirectoryTest, public testing::WithParamInterface<HeldPackage> {};

TEST_P(HeldPackageTest, IsRefusedWithoutOverwriteAndLeftAsItIs) {
    const HeldPackage& c = GetParam();
    const fs::path output = dir / "out";
    if (*c.file == '\0') {
        ASSERT_EQ(Export(output).status, 0);
    } else {
        fs::create_directory(output);
        WriteText(output / c.file, c.text);
    }
    WriteText(output / "notes.txt", "mine");
    const auto before = Contents(output);

    const ProcessResult result = Export(output);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_THAT(lines[0], HasSubstr("vantrel-dcp: error: " + output.string() + " already holds a package ("));
    EXPECT_THAT(lines[0], HasSubstr("give --overwrite to replace it"));
    EXPECT_THAT(result.out, Not(HasSubstr("Exporting")));
    EXPECT_EQ(Contents(output), before);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, HeldPackageTest,
    testing::Values(HeldPackage{"OurPackage", "", ""}, HeldPackage{"AssetMapAlone", "ASSETMAP", "<AssetMap/>"},
                    HeldPackage{"VolumeIndexAlone", "VOLINDEX.xml", "<VolumeIndex/>"},
                    HeldPackage{"PlaylistOfAnotherName", "reel_cpl.xml",
                                "<?xml version=\"1.0\"?>\n<CompositionPlaylist "
                                "xmlns=\"http://www.smpte-ra.org/schemas/429-7/2006/CPL\"/>"},
                    HeldPackage{"PrefixedPackingList", "pkl.XML",
                                "<?xml version=\"1.0\"?>\n<pkl:PackingList "
                                "xmlns:pkl=\"http://www.digicine.com/PROTO-ASDCP-PKL-20040311#\">"}),
    [](const testing::TestParamInfo<HeldPackage>& info) { return std::string(info.param.name); });

TEST_F(PackageDirectoryTest, OverwriteRemovesThePreviousPackagesFilesAndNothingElse) {
    // Two packages merged into one directory, as exports did before: both playlists and packing
    // lists, and an asset map naming only the second.
    ASSERT_EQ(Export(dir / "first").status, 0);
    ASSERT_EQ(Export(dir / "second").status, 0);
    const fs::path output = dir / "out";
    fs::create_directories(output / "sub");
    std::vector<fs::path> previous;
    for (const char* package : {"first", "second"}) {
        for (const auto& entry : fs::directory_iterator(dir / package)) {
            fs::copy_file(entry.path(), output / entry.path().filename(), fs::copy_options::overwrite_existing);
            previous.push_back(output / entry.path().filename());
        }
    }
    WriteText(output / "notes.txt", "mine");
    WriteText(output / "sub" / "keep.txt", "mine too");
    WriteText(output / "other.mxf", "not of the package");
    ASSERT_EQ(FilesLike(output, "CPL_", ".xml").size(), 2u);

    const ProcessResult result = Export(output, {"--overwrite", "--verify"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out,
                HasSubstr("Replacing the package in " + output.string() + " once the new one is complete\n"));
    // ASSETMAP, VOLINDEX, and of each package its packing list, playlist and track file.
    EXPECT_THAT(result.out,
                HasSubstr("Replaced the package in " + output.string() + ": 8 files of the previous one removed\n"));
    EXPECT_THAT(result.out, HasSubstr(output.string() + ": 0 errors"));  // the verifier, on the package in place
    for (const fs::path& file : previous) {
        const bool document = file.filename() == "ASSETMAP" || file.filename() == "VOLINDEX";
        EXPECT_TRUE(document || !fs::exists(file)) << file << " of the previous package is still there";
    }
    EXPECT_EQ(ReadText(output / "notes.txt"), "mine");
    EXPECT_EQ(ReadText(output / "sub" / "keep.txt"), "mine too");
    EXPECT_EQ(ReadText(output / "other.mxf"), "not of the package");
    EXPECT_EQ(FilesLike(output, "CPL_", ".xml").size(), 1u);
    EXPECT_EQ(FilesLike(output, "PKL_", ".xml").size(), 1u);
    EXPECT_EQ(FilesLike(output, "out_", "_video.mxf").size(), 1u);
    EXPECT_FALSE(fs::exists(output / kLockFile));
    EXPECT_FALSE(fs::exists(output / kStagingFolder));
    ExpectPackageChecks(output);
}

TEST_F(PackageDirectoryTest, OverwriteClearsAStagingFolderLeftBehindAndKeepsTheTitle) {
    const fs::path output = dir / "out";
    ASSERT_EQ(Export(output).status, 0);
    // A staging folder an export killed outright left; its contents are no one's.
    fs::create_directories(output / kStagingFolder / "out");
    WriteText(output / kStagingFolder / "out" / "stale.mxf", "left");

    const ProcessResult result = Export(output, {"--overwrite"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_FALSE(fs::exists(output / kStagingFolder));
    // The new package's names are its own title's, as if it had been written in place.
    EXPECT_EQ(FilesLike(output, "out_", "_video.mxf").size(), 1u);
    const auto playlists = FilesLike(output, "CPL_", ".xml");
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_THAT(ReadText(playlists[0]), HasSubstr("<ContentTitleText>out</ContentTitleText>"));
    EXPECT_THAT(ReadText(playlists[0]), Not(HasSubstr(kStagingFolder)));
    ExpectPackageChecks(output);
}

TEST_F(PackageDirectoryTest, OverwritePutsTheNewPackageInPlaceOfNothingButThePreviousOne) {
    const fs::path output = dir / "out";
    ASSERT_EQ(Export(output).status, 0);
    // The volume index's name taken by a folder of someone else's, which the new one's would replace.
    fs::remove(output / "VOLINDEX");
    fs::create_directory(output / "VOLINDEX");
    WriteText(output / "VOLINDEX" / "mine.txt", "mine");
    const auto before = Contents(output);

    const ProcessResult result = Export(output, {"--overwrite"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_EQ(result.err, "vantrel-dcp: error: cannot put the new package in place: its VOLINDEX would replace " +
                              (output / "VOLINDEX").string() +
                              ", which is not of the previous package (the previous package is kept)\n");
    EXPECT_EQ(Contents(output), before);
}

// A previous package whose documents would have files outside its directory removed, or cannot be
// read: nothing is removed, and the export does not start.
struct UnsafePackage {
    const char* name;
    const char* assetMapPath;     // {outside} is a file outside the directory; empty: no listing
    const char* packingListName;  // likewise, a packing list's original file name
    const char* message;
};

class UnsafePackageTest : public PackageDirectoryTest, public testing::WithParamInterface<UnsafePackage> {};

TEST_P(UnsafePackageTest, RemovesNothing) {
    const UnsafePackage& c = GetParam();
    const fs::path output = dir / "out";
    const fs::path outside = dir / "elsewhere" / "precious.txt";
    fs::create_directories(outside.parent_path());
    fs::create_directories(output);
    WriteText(outside, "keep me");
    fs::create_directory_symlink(outside.parent_path(), output / "link");
    WriteText(output / "CPL_listed.xml", "<CompositionPlaylist/>");
    const auto expand = [&outside](std::string text) {
        for (std::size_t at; (at = text.find("{outside}")) != std::string::npos;) {
            text.replace(at, 9, outside.string());
        }
        return text;
    };
    if (*c.assetMapPath != '\0') {
        WriteText(output / "ASSETMAP", expand(c.assetMapPath) == "(broken)" ? "<AssetMap><AssetList>"
                                                                            : AssetMapListing(expand(c.assetMapPath)));
    }
    if (*c.packingListName != '\0') {
        WriteText(output / "PKL_listed.xml", PackingListOf(expand(c.packingListName)));
    }
    const auto before = Contents(output);

    const ProcessResult result = Export(output, {"--overwrite"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_THAT(lines[0], HasSubstr(expand(c.message)));
    EXPECT_EQ(Contents(output), before);
    EXPECT_EQ(ReadText(outside), "keep me");
    EXPECT_THAT(result.out, Not(HasSubstr("Exporting")));
}

INSTANTIATE_TEST_SUITE_P(
    Listings, UnsafePackageTest,
    testing::Values(UnsafePackage{"ParentInAssetMap", "../elsewhere/precious.txt", "",
                                  "names ../elsewhere/precious.txt, which is not inside"},
                    UnsafePackage{"AbsolutePathInAssetMap", "{outside}", "", "names {outside}, which is not inside"},
                    UnsafePackage{"ThroughALinkInAssetMap", "link/precious.txt", "",
                                  "names link/precious.txt, which is not inside"},
                    UnsafePackage{"ParentInPackingList", "", "../elsewhere/precious.txt",
                                  "PKL_listed.xml names ../elsewhere/precious.txt, which is not inside"},
                    UnsafePackage{"UnreadableAssetMap", "(broken)", "", "cannot read the previous package's "}),
    [](const testing::TestParamInfo<UnsafePackage>& info) { return std::string(info.param.name); });

TEST_F(PackageDirectoryTest, OverwriteNeverRemovesTheInput) {
    const fs::path output = dir / "out";
    ASSERT_EQ(Export(output).status, 0);
    const auto pictures = FilesLike(output, "out_", "_video.mxf");
    ASSERT_EQ(pictures.size(), 1u);
    const auto before = Contents(output);
    const ProcessResult result =
        RunCli({"export", pictures[0].string(), "-o", output.string(), "--overwrite", "--duration", "0.042"});
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_THAT(result.err, HasSubstr("--overwrite would remove " + pictures[0].string() + ", the input"));
    EXPECT_EQ(Contents(output), before);
}

TEST_F(PackageDirectoryTest, ASecondExportIntoTheSameDirectoryFailsAtOnce) {
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x36:r=24:d=1", "-c:v", "ffv1", (dir / "clip.mkv").string()});
    ASSERT_FALSE(HasFailure());
    const fs::path output = dir / "out";
    ChildProcess first({CliProgram().string(), "export", (dir / "clip.mkv").string(), "-o", output.string()});
    // The directory is locked before the first line is printed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (first.OutputSoFar().find("Exporting") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const ProcessResult second = RunCli({"export", (dir / "clip.mkv").string(), "-o", output.string()});
    const ProcessResult firstResult = first.Wait();

    EXPECT_EQ(firstResult.status, 0) << firstResult.out << firstResult.err;
    EXPECT_EQ(second.status, 1) << second.out << second.err;
    EXPECT_EQ(second.err, "vantrel-dcp: error: cannot export into " + output.string() + ": another export (process " +
                              std::to_string(first.Pid()) + ") is writing a package there\n");
    EXPECT_EQ(FilesLike(output, "CPL_", ".xml").size(), 1u);
    EXPECT_FALSE(fs::exists(output / kLockFile));
    ExpectPackageChecks(output);
}

// A failed export takes back what it made, whether it made the directory too or not.
class FailedExportTest : public PackageDirectoryTest, public testing::WithParamInterface<bool> {};

TEST_P(FailedExportTest, LeavesTheDirectoryAsItFoundIt) {
    const bool existed = GetParam();
    const fs::path output = dir / "out";
    if (existed) {
        fs::create_directories(output / "sub");
        WriteText(output / "notes.txt", "mine");
        WriteText(output / "sub" / "keep.txt", "mine too");
    }
    const auto before = Contents(output);
    // From its eleventh frame on nothing decodes: the export fails after writing frames.
    const fs::path input = fs::path(VANTREL_TEST_DATA_DIR) / "cli" / "mjpeg_undecodable_from_frame_10.avi";
    const ProcessResult result = RunCli({"export", input.string(), "-o", output.string(), "--sound", "none"});
    ASSERT_EQ(result.status, 1) << result.out << result.err;
    ASSERT_THAT(result.out, HasSubstr("Exporting"));
    EXPECT_EQ(fs::exists(output), existed);
    EXPECT_EQ(Contents(output), before);
}

INSTANTIATE_TEST_SUITE_P(Directories, FailedExportTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThatExisted" : "ItMade");
                         });

// How a replacing export fails or stops before its package is complete.
enum class Stop { InputFailsMidway, FileSystemFills, Cancelled };

struct StoppedReplacement {
    const char* name;
    Stop stop;
    int status;
    std::size_t lines;    // on standard error
    const char* message;  // the start of the last
    const char* cause;    // in the last
};

class StoppedReplacementTest : public PackageDirectoryTest, public testing::WithParamInterface<StoppedReplacement> {
protected:
    // Starts the export, and once the new package is being written aside (with the previous one
    // still whole), sends Ctrl-C.
    ProcessResult ExportCancelled(const fs::path& output, const std::map<std::string, std::string>& before) {
        ChildProcess child({CliProgram().string(), "export", still.string(), "-o", output.string(), "--duration", "60",
                            "--overwrite"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const fs::path stagedPictures = output / kStagingFolder / "out";
        while ((child.OutputSoFar().find("Exporting") == std::string::npos ||
                FilesLike(stagedPictures, "out_", "_video.mxf").empty()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto during = Contents(output);
        std::erase_if(during, [](const auto& entry) {
            return entry.first.starts_with(kStagingFolder) || entry.first == kLockFile;
        });
        EXPECT_EQ(during, before) << "the previous package changed while the new one was written";
        EXPECT_EQ(kill(child.Pid(), SIGINT), 0);
        return child.Wait();
    }
};

TEST_P(StoppedReplacementTest, LeavesThePreviousPackageWholeAndNothingOfTheNewOne) {
    const StoppedReplacement& c = GetParam();
    const fs::path output = dir / "out";
    ASSERT_EQ(Export(output).status, 0);
    WriteText(output / "notes.txt", "mine");
    const auto before = Contents(output);
    fs::path result = output;  // where the package ends up, to be looked at

    ProcessResult stopped;
    switch (c.stop) {
        case Stop::InputFailsMidway: {
            // From its eleventh frame on nothing decodes.
            const fs::path input = fs::path(VANTREL_TEST_DATA_DIR) / "cli" / "mjpeg_undecodable_from_frame_10.avi";
            stopped = RunCli({"export", input.string(), "-o", output.string(), "--sound", "none", "--overwrite"});
            break;
        }
        case Stop::FileSystemFills: {
            // Room for the previous package and a few frames of the new one's 48.
            result = dir / "copied back" / "out";
            const auto ran = RunOnASmallFileSystem(
                {"export", still.string(), "-o", (dir / "small" / "out").string(), "--duration", "2", "--overwrite"},
                dir / "small", 1024 * 1024, output, result, dir / "results");
            if (!ran) {
                GTEST_SKIP() << "this machine allows no file system of a test's own (mount namespaces)";
            }
            stopped = *ran;
            break;
        }
        case Stop::Cancelled:
            stopped = ExportCancelled(output, before);
            break;
    }

    EXPECT_EQ(stopped.status, c.status) << stopped.out << stopped.err;
    EXPECT_THAT(stopped.out, HasSubstr("Exporting"));
    EXPECT_THAT(stopped.out, Not(HasSubstr("Replaced")));
    const std::vector<std::string> lines = Lines(stopped.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), c.lines) << stopped.err;
    EXPECT_THAT(lines.back(), testing::StartsWith(c.message)) << stopped.err;
    EXPECT_THAT(lines.back(), HasSubstr(c.cause)) << stopped.err;
    EXPECT_EQ(Contents(result), before);  // no staging folder, no lock, nothing changed
    const ProcessResult verify = RunCli({"verify", result.string()});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    ExpectPackageChecks(result);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedReplacementTest,
                         testing::Values(
                             // The plug-in's line of the frame it could not have, then ours of why.
                             StoppedReplacement{"InputFailsMidway", Stop::InputFailsMidway, 1, 2,
                                                "vantrel-dcp: error: ", "no picture at 00:00:00.416"},
                             // The plug-in's line alone says why.
                             StoppedReplacement{"FileSystemFills", Stop::FileSystemFills, 1, 1,
                                                "Vantrel DCP: export failed: ", "No space left on device"},
                             StoppedReplacement{"Cancelled", Stop::Cancelled, 130, 1,
                                                "vantrel-dcp: cancelled: the package in ", " is as it was; "}),
                         [](const testing::TestParamInfo<StoppedReplacement>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vantrel::hosting::cli::test
