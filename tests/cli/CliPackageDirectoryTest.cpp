// SPDX-License-Identifier: MIT
// vantrel-dcp and the package directory: one package per directory, replaced only when asked and
// then file by file as the previous package names them, one export at a time, and nothing left
// behind by an export that fails.
#include <chrono>
#include <fstream>
#include <map>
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

    // A one-frame export of a small still into `output`.
    ProcessResult Export(const fs::path& output, const std::vector<std::string>& options = {}) const {
        std::vector<std::string> arguments{"export", still.string(), "-o", output.string(), "--duration", "0.042"};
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

    const ProcessResult result = Export(output, {"--overwrite"});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // ASSETMAP, VOLINDEX, and of each package its packing list, playlist and track file.
    EXPECT_THAT(result.out, HasSubstr("Replacing the package in " + output.string() + ": 8 files removed\n"));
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
    ExpectPackageChecks(output);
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

}  // namespace
}  // namespace vantrel::hosting::cli::test
