// SPDX-License-Identifier: MIT
// vantrel-dcp export --part, merge and farm slurm --dry-run: parts merged into one package whose
// codestreams and sound are those of a single export, checked by ffmpeg, our verifier and the
// shared checker; merges refused for missing, incomplete and mismatched parts.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "cli/FarmTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;

// A 2 s clip exported once whole and once in `Suite::kParts` parts that are merged, all with
// `Suite::kChoices`; made once for the tests of the suite that look at the result.
template <typename Suite>
class MergedExportsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        _files = std::make_unique<TempDirectory>();
        MakeFarmClip(*_files / "clip.mov", 2);
        const std::string clip = (*_files / "clip.mov").string();
        std::vector<std::string> single = {"export", clip, "-o", (*_files / "single").string()};
        single.insert(single.end(), Suite::kChoices.begin(), Suite::kChoices.end());
        _single = RunCli(single);
        for (int k = 0; k < Suite::kParts; ++k) {
            std::vector<std::string> part = {"export", clip, "-o", (*_files / "farm").string()};
            part.insert(part.end(), Suite::kChoices.begin(), Suite::kChoices.end());
            part.insert(part.end(), {"--part", std::to_string(k) + "/" + std::to_string(Suite::kParts)});
            _parts.push_back(RunCli(part));
        }
        _merge = RunCli({"merge", (*_files / "farm").string()});
    }
    static void TearDownTestSuite() { _files.reset(); }

    static inline std::unique_ptr<TempDirectory> _files;
    static inline ProcessResult _single;
    static inline std::vector<ProcessResult> _parts;
    static inline ProcessResult _merge;
};

// Scope, in five parts (48 frames: runs of 10, 10, 10, 9, 9).
class MergedPartsTest : public MergedExportsTest<MergedPartsTest> {
public:
    static constexpr int kParts = 5;
    static inline const std::vector<std::string> kChoices = {"-c", "scope"};
};

TEST_F(MergedPartsTest, HoldsTheCodestreamsAndSoundOfASingleExport) {
    ASSERT_EQ(_single.status, 0) << _single.err;
    for (const ProcessResult& part : _parts) {
        ASSERT_EQ(part.status, 0) << part.err;
    }
    ASSERT_EQ(_merge.status, 0) << _merge.out << _merge.err;
    const fs::path farm = *_files / "farm";
    for (const char* suffix : {"_video.mxf", "_audio.mxf"}) {
        const fs::path merged = OnlyFile(farm, suffix);
        const fs::path single = OnlyFile(*_files / "single", suffix);
        ASSERT_FALSE(merged.empty()) << "no single " << suffix << " in " << farm;
        const std::vector<std::string> mergedFrames = EssenceDigests(merged);
        EXPECT_EQ(mergedFrames.size(), 48u) << suffix;
        EXPECT_EQ(mergedFrames, EssenceDigests(single)) << suffix;
        EXPECT_THAT(merged.filename().string(), testing::StartsWith("farm_"));  // the package's own title
    }
    // The parts and their settings are gone once the merged package verified.
    EXPECT_EQ(FilesLike(farm, "part-", "").size(), 0u);
}

TEST_F(MergedPartsTest, PassesOurVerifierAndTheSharedChecker) {
    ASSERT_EQ(_merge.status, 0) << _merge.err;
    const ProcessResult verify = RunCli({"verify", (*_files / "farm").string()});
    EXPECT_EQ(verify.status, 0) << verify.out;
    EXPECT_THAT(verify.out, HasSubstr("0 errors"));
    ExpectSharedCheckerPasses(*_files / "farm");
}

TEST_F(MergedPartsTest, IsNotMergedTwice) {
    ASSERT_EQ(_merge.status, 0) << _merge.err;
    const ProcessResult again = RunCli({"merge", (*_files / "farm").string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.err, HasSubstr("already holds a package"));
}

// A SMPTE feature with its credit markers and the sound's language, in four parts (48 frames: runs
// of 12).
class SmpteMergedPartsTest : public MergedExportsTest<SmpteMergedPartsTest> {
public:
    static constexpr int kParts = 4;
    static inline const std::vector<std::string> kChoices = {
        "--standard", "smpte", "-s", "5.1", "--marker", "FFEC=1.5", "--marker", "FFMC=1.75", "--audio-language", "fr"};
};

TEST_F(SmpteMergedPartsTest, HoldsTheSingleExportsEssenceAndComposition) {
    ASSERT_EQ(_single.status, 0) << _single.err;
    for (const ProcessResult& part : _parts) {
        ASSERT_EQ(part.status, 0) << part.err;
    }
    ASSERT_EQ(_merge.status, 0) << _merge.out << _merge.err;
    const fs::path farm = *_files / "farm";
    for (const char* suffix : {"_video.mxf", "_audio.mxf"}) {
        const fs::path merged = OnlyFile(farm, suffix);
        ASSERT_FALSE(merged.empty()) << "no single " << suffix << " in " << farm;
        const std::vector<std::string> mergedFrames = EssenceDigests(merged);
        EXPECT_EQ(mergedFrames.size(), 48u) << suffix;
        EXPECT_EQ(mergedFrames, EssenceDigests(OnlyFile(*_files / "single", suffix))) << suffix;
    }
    EXPECT_TRUE(fs::exists(farm / "ASSETMAP.xml"));
    EXPECT_TRUE(fs::exists(farm / "VOLINDEX.xml"));
    // The markers at the frames of the whole range, and the language, as the single export has them.
    const std::vector<fs::path> playlists = FilesLike(farm, "CPL_", ".xml");
    ASSERT_EQ(playlists.size(), 1u);
    const std::string playlist = ReadText(playlists[0]);
    for (const char* marker : {"FFEC</Label>[[:space:]]*<Offset>36<", "FFMC</Label>[[:space:]]*<Offset>42<",
                               "LFOC</Label>[[:space:]]*<Offset>47<"}) {
        EXPECT_THAT(playlist, testing::ContainsRegex(marker));
    }
    EXPECT_THAT(playlist, HasSubstr("<Language>fr</Language>"));

    const ProcessResult verify = RunCli({"verify", farm.string()});
    EXPECT_EQ(verify.status, 0) << verify.out;
    EXPECT_EQ(verify.out, farm.string() + ": a SMPTE package\n" + farm.string() + ": 0 errors, 0 warnings\n");
    EXPECT_EQ(FilesLike(farm, "part-", "").size(), 0u);
}

// Sound-only parts (fast to make) of a 2 s clip in three parts, spoilt in one way per case.
class MergeRefusalTest : public testing::Test {
protected:
    void SetUp() override { MakeFarmClip(_files / "clip.mov", 2); }

    ProcessResult ExportPart(int k, const std::string& sound = "stereo") {
        return RunCli({"export", (_files / "clip.mov").string(), "-o", Farm().string(), "--no-video", "-s", sound,
                       "--part", std::to_string(k) + "/3"});
    }
    fs::path Farm() const { return _files / "farm"; }

    // The merge fails naming every fault, and writes nothing.
    void ExpectRefused(const std::vector<std::string>& named) {
        const ProcessResult merge = RunCli({"merge", Farm().string()});
        EXPECT_EQ(merge.status, 1) << merge.out;
        for (const std::string& text : named) {
            EXPECT_THAT(merge.err, HasSubstr(text));
        }
        EXPECT_FALSE(fs::exists(Farm() / "ASSETMAP"));
        EXPECT_TRUE(FilesLike(Farm(), "", ".mxf").empty());
    }

    TempDirectory _files;
};

TEST_F(MergeRefusalTest, NamesAMissingPart) {
    ASSERT_EQ(ExportPart(0).status, 0);
    ASSERT_EQ(ExportPart(2).status, 0);
    ExpectRefused({"missing: part-1-of-3"});
}

TEST_F(MergeRefusalTest, NamesPartsMadeWithOtherSettingsAndUnfinishedOnes) {
    ASSERT_EQ(ExportPart(0).status, 0);
    ASSERT_EQ(ExportPart(1, "5.1").status, 0);
    ASSERT_EQ(ExportPart(2).status, 0);
    fs::remove(Farm() / "part-2-of-3.txt");  // as a killed export leaves its part
    ExpectRefused({"part-1-of-3 (sound, sound-used)", "incomplete: part-2-of-3"});
}

TEST_F(MergeRefusalTest, NamesAPartMappedOtherwise) {
    ASSERT_EQ(ExportPart(0).status, 0);
    ASSERT_EQ(RunCli({"export", (_files / "clip.mov").string(), "-o", Farm().string(), "--no-video", "-s", "stereo",
                      "--frame-mapping", "time", "--part", "1/3"})
                  .status,
              0);
    ASSERT_EQ(ExportPart(2).status, 0);
    ExpectRefused({"part-1-of-3 (frame-mapping, frame-mapping-used)"});
}

TEST_F(MergeRefusalTest, NamesAPartWhosePackageDoesNotVerify) {
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(ExportPart(k).status, 0);
    }
    const fs::path sound = OnlyFile(Farm() / "part-1-of-3", "_audio.mxf");
    ASSERT_FALSE(sound.empty());
    fs::resize_file(sound, fs::file_size(sound) - 100);
    ExpectRefused({"incomplete: part-1-of-3 ("});
    EXPECT_TRUE(fs::exists(Farm() / "part-0-of-3"));  // nothing of the parts is removed
}

TEST_F(MergeRefusalTest, RefusesPartsOfOtherCountsAndADirectoryWithoutParts) {
    ProcessResult empty = RunCli({"merge", _files.Path().string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_THAT(empty.err, HasSubstr("holds no parts"));
    ASSERT_EQ(ExportPart(0).status, 0);
    ASSERT_EQ(
        RunCli({"export", (_files / "clip.mov").string(), "-o", Farm().string(), "--no-video", "--part", "0/2"}).status,
        0);
    ExpectRefused({"different farm exports"});
}

// 23.976 fps mapped frame for frame at 24, its 44.1 kHz sound resampled to the package's speed: 12 s of the
// package in parts, the last starting 8 s in, join into the sound of a single export.
TEST(SpeedChangedPartsTest, JoinIntoTheSoundOfASingleExport) {
    TempDirectory files;
    const fs::path clip = files / "ntsc.mp4";
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x36:rate=24000/1001:duration=12.012", "-f", "lavfi", "-i",
            "sine=frequency=5000:sample_rate=44100:duration=12.1", "-ac", "2", "-c:v", "mpeg4", "-c:a", "aac",
            clip.string()});
    ASSERT_FALSE(HasFailure());
    const ProcessResult single =
        RunCli({"export", clip.string(), "-o", (files / "single").string(), "--no-video", "--duration", "12"});
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_THAT(single.out, HasSubstr("frame mapping: frames, 23.976 fps played at 24 fps"));
    for (int k = 0; k < 3; ++k) {
        const ProcessResult part = RunCli({"export", clip.string(), "-o", (files / "farm").string(), "--no-video",
                                           "--duration", "12", "--part", std::to_string(k) + "/3"});
        ASSERT_EQ(part.status, 0) << part.err;
    }
    EXPECT_THAT(ReadText(files / "farm" / "part-2-of-3.txt"),
                AllOf(HasSubstr("\nframe-mapping=default\n"), HasSubstr("\nframe-mapping-used=frames\n"),
                      HasSubstr("\npart-first-frame=192\n")));
    const ProcessResult merge = RunCli({"merge", (files / "farm").string()});
    ASSERT_EQ(merge.status, 0) << merge.out << merge.err;
    const std::vector<std::string> merged = EssenceDigests(OnlyFile(files / "farm", "_audio.mxf"));
    EXPECT_EQ(merged.size(), 288u);
    EXPECT_EQ(merged, EssenceDigests(OnlyFile(files / "single", "_audio.mxf")));
}

TEST(ExportPartTest, RefusesAPartOutOfRangeOrAnAutoPartWithoutAnIndex) {
    TempDirectory files;
    MakeFarmClip(files / "clip.mov", 1);
    const std::string clip = (files / "clip.mov").string();
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        const char* named;
    } cases[] = {
        {{"--part", "3/3"}, {}, "K must be 0 to 2"},
        {{"--part", "auto/3"}, {"SLURM_ARRAY_TASK_ID=", "JOB_COMPLETION_INDEX="}, "SLURM_ARRAY_TASK_ID= is not a part"},
        {{"--part", "0/25"}, {}, "holds 24 frames, fewer than the 25 parts"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"export", clip, "-o", (files / "farm").string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult result = RunCli(arguments, c.environment);
        EXPECT_EQ(result.status, 1) << c.named;
        EXPECT_THAT(result.err, HasSubstr(c.named));
        EXPECT_FALSE(fs::exists(files / "farm" / "part-0-of-25"));
    }
}

TEST(ExportPartTest, TakesTheArrayIndexFromTheScheduler) {
    TempDirectory files;
    MakeFarmClip(files / "clip.mov", 1);
    const ProcessResult result = RunCli(
        {"export", (files / "clip.mov").string(), "-o", (files / "farm").string(), "--no-video", "--part", "auto/4"},
        {"SLURM_ARRAY_TASK_ID=3"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string settings = ReadText(files / "farm" / "part-3-of-4.txt");
    EXPECT_THAT(settings, AllOf(HasSubstr("\npart=3/4\n"), HasSubstr("\npart-first-frame=18\n"),
                                HasSubstr("\npart-frames=6\n"), HasSubstr("\nframes=24\n"), HasSubstr("\nversion=")));
    EXPECT_TRUE(fs::exists(files / "farm" / "part-3-of-4" / "ASSETMAP"));
}

TEST(FarmSlurmTest, DryRunPrintsTheScriptsAndCommandsAndWritesNothing) {
    TempDirectory files;
    const fs::path clip = files / "it's.mov";
    MakeFarmClip(clip, 1);
    const fs::path output = files / "out dir";
    const ProcessResult result =
        RunCli({"farm", "slurm", clip.string(), "-o", output.string(), "--parts", "4", "-c", "scope", "--start", "0.5",
                "--sbatch", "--partition=render --comment='two words'", "--dry-run"},
               {"PATH=/nonexistent"});  // sbatch could not be found if it were run
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("# would make " + output.string() + "/logs\n"));
    EXPECT_THAT(result.out, HasSubstr("# would write " + output.string() + "/farm-parts.sh\n#!/bin/sh\n"));
    EXPECT_THAT(result.out, HasSubstr("#SBATCH --requeue\n#SBATCH --array=0-3\n"));
    // A task run again continues its part.
    EXPECT_THAT(result.out, HasSubstr("'export' '" + files.Path().string() + "/it'\\''s.mov' '-o' '" + output.string() +
                                      "' '-c' 'scope' '-r' '24' '--start' '0.5' '--part' 'auto/4' '--resume'\n"));
    EXPECT_THAT(result.out, HasSubstr("# would write " + output.string() + "/farm-merge.sh\n"));
    EXPECT_THAT(result.out, HasSubstr("'merge' '" + output.string() + "'\n# would run\n'sbatch' '--parsable'"));
    EXPECT_THAT(result.out, HasSubstr("'--dependency=afterok:PARTS_JOB_ID'"));
    EXPECT_THAT(result.out, HasSubstr("'--partition=render' '--comment=two words'"));
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(FilesLike(files.Path(), "", "").size(), 1u) << "only the clip";
}

// A stand-in for sbatch that refuses the job as sbatch does, in two lines.
void MakeRefusingSbatch(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "sbatch") << "#!/bin/sh\n"
                                        "echo 'sbatch: error: invalid partition specified: render' >&2\n"
                                        "echo 'sbatch: error: Batch job submission failed: Invalid partition name "
                                        "specified' >&2\n"
                                        "exit 1\n";
    fs::permissions(folder / "sbatch", fs::perms::owner_all);
}

TEST(FarmSlurmTest, ShowsWhatAFailedSubmissionSaidLineByLine) {
    TempDirectory files;
    MakeFarmClip(files / "clip.mov", 1);
    MakeRefusingSbatch(files / "bin");
    const fs::path output = files / "farm";
    const ProcessResult result = RunCli({"farm", "slurm", (files / "clip.mov").string(), "-o", output.string(),
                                         "--parts", "2", "--sbatch", "--partition=render"},
                                        {"PATH=" + (files / "bin").string() + ":/usr/bin:/bin"});
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 3u) << result.err;
    EXPECT_EQ(lines[0], "vantrel-dcp: error: the submission failed: 'sbatch' '--parsable' '--output=" +
                            output.string() + "/logs/part-%a-of-2.log' '--partition=render' '" + output.string() +
                            "/farm-parts.sh' ended with status 1, saying:");
    EXPECT_EQ(lines[1], "  sbatch: error: invalid partition specified: render");
    EXPECT_EQ(lines[2], "  sbatch: error: Batch job submission failed: Invalid partition name specified");
}

TEST(FarmSlurmTest, SaysWhenTheOutputCannotBeWrittenOrTheOptionsSplit) {
    TempDirectory files;
    std::ofstream(files / "file") << "not a directory";
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> arguments{"farm",    "slurm", "clip.mov", "-o", (files / "file" / "out").string(),
                                           "--parts", "2"};
        if (dryRun) {
            arguments.push_back("--dry-run");
        }
        const ProcessResult unwritable = RunCli(arguments);
        EXPECT_EQ(unwritable.status, 1);
        EXPECT_EQ(unwritable.err, "vantrel-dcp: error: cannot write in " + (files / "file" / "out").string() + " (" +
                                      (files / "file").string() +
                                      " is not a directory): the farm's output directory must be one every node can "
                                      "write in, on a shared file system\n");
    }
    const ProcessResult badOptions = RunCli({"farm", "slurm", "clip.mov", "-o", (files / "out").string(), "--parts",
                                             "2", "--sbatch", "'open", "--dry-run"});
    EXPECT_EQ(badOptions.status, 1);
    EXPECT_THAT(badOptions.err, HasSubstr("unterminated '"));
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
