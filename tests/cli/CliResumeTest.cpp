// SPDX-License-Identifier: MIT
// vantrel-dcp export --resume: an export stopped at any moment (SIGKILL from before its first frame
// to its last document, Ctrl-C, a full disk, a frame cut in two) and resumed ends as the package an
// uninterrupted export makes: the same codestreams and sound, no error from our verifier, accepted
// by dcpverify and ClairMeta. A resume with other settings is refused naming them, and a finished
// package leaves nothing to do.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "cli/FarmTestSupport.h"
#include "mxf/J2kTrackFileWriter.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

constexpr int kFrames = 72;  // of the 3 s clip at 24 fps
constexpr const char* kResumeFolder = ".vantrel-dcp-resume";

// Every file under `directory` with a digest of its bytes; the lock a killed export left aside, which
// the next export takes over.
std::map<std::string, std::size_t> Contents(const fs::path& directory) {
    std::map<std::string, std::size_t> contents;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (entry.path().filename() != ".vantrel-dcp.lock") {
            contents[fs::relative(entry.path(), directory).string()] =
                entry.is_regular_file() ? std::hash<std::string>{}(ReadText(entry.path())) : 0;
        }
    }
    return contents;
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

// The frames kept and encoded, as the report of a resumed export says them; -1 when it does not.
std::pair<int, int> KeptAndEncoded(const std::string& out) {
    std::smatch match;
    static const std::regex said("([0-9]+) frames kept from the interrupted export, ([0-9]+) encoded");
    if (!std::regex_search(out, match, said)) {
        return {-1, -1};
    }
    return {std::stoi(match[1].str()), std::stoi(match[2].str())};
}

class ResumeTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        media = std::make_unique<TempDirectory>();
        MakeFarmClip(Clip(), 3);
        const ProcessResult reference = RunCli({"export", Clip().string(), "-o", (*media / "reference").string()});
        ASSERT_EQ(reference.status, 0) << reference.err;
        pictures = EssenceDigests(OnlyFile(*media / "reference", "_video.mxf"));
        sound = EssenceDigests(OnlyFile(*media / "reference", "_audio.mxf"));
        pictureBytes = SizeOf(OnlyFile(*media / "reference", "_video.mxf"));
    }
    static void TearDownTestSuite() { media.reset(); }

    void SetUp() override {
        ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(sound.size(), static_cast<std::size_t>(kFrames));
    }

    static fs::path Clip() { return *media / "clip.mov"; }

    // The arguments of an export of the clip into `package`.
    static std::vector<std::string> Arguments(const fs::path& package, const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments{"export", Clip().string(), "-o", package.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }

    static ProcessResult Run(const fs::path& package, const std::vector<std::string>& options = {}) {
        return RunCli(Arguments(package, options));
    }

    // Starts the export into `package` and sends `signal` once `reached` holds of the directory (or as
    // soon as the export ended by itself).
    static ProcessResult StopWhen(const fs::path& package, const std::function<bool(const fs::path&)>& reached,
                                  int signal, const std::vector<std::string>& options = {}) {
        std::vector<std::string> command{CliProgram().string()};
        const std::vector<std::string> arguments = Arguments(package, options);
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess child(command);
        const auto limit = std::chrono::steady_clock::now() + 120s;
        siginfo_t info{};
        while (!reached(package) && std::chrono::steady_clock::now() < limit) {
            info.si_pid = 0;
            if (waitid(P_PID, static_cast<id_t>(child.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid != 0) {
                break;  // done before the moment came
            }
            std::this_thread::sleep_for(1ms);
        }
        kill(child.Pid(), signal);
        return child.Wait();
    }

    // The package as an uninterrupted export makes it (whose essence digests are given, the Interop
    // reference's when not), with nothing of the interruption left.
    void ExpectFinished(const fs::path& package, const std::vector<std::string>& picture = pictures,
                        const std::vector<std::string>& audio = sound) {
        EXPECT_EQ(EssenceDigests(OnlyFile(package, "_video.mxf")), picture);
        EXPECT_EQ(EssenceDigests(OnlyFile(package, "_audio.mxf")), audio);
        EXPECT_EQ(FilesLike(package, "CPL_", ".xml").size(), 1u);
        EXPECT_EQ(FilesLike(package, "PKL_", ".xml").size(), 1u);
        EXPECT_FALSE(fs::exists(package / kResumeFolder));
        const ProcessResult verified = RunCli({"verify", package.string()});
        EXPECT_EQ(verified.status, 0) << verified.out;
        EXPECT_THAT(verified.out, HasSubstr(": 0 errors, 0 warnings"));
        if (const std::optional<std::string> refusal = JudgesRefusal(package)) {
            EXPECT_EQ(*refusal, "");
        } else {
            judgesAbsent = true;
        }
    }

    void SkipWhereTheJudgesAreAbsent() {
        if (judgesAbsent) {
            GTEST_SKIP() << "all but dcpverify and ClairMeta checked: they are not built in " VANTREL_SHARED_DIR
                            "/judges (run its setup)";
        }
    }

    static inline std::unique_ptr<TempDirectory> media;
    static inline std::vector<std::string> pictures;
    static inline std::vector<std::string> sound;
    static inline std::uintmax_t pictureBytes = 0;
    TempDirectory dir;
    bool judgesAbsent = false;
};

// A moment of the export's run, known from what its directory holds.
struct Moment {
    std::string name;
    std::function<bool(const fs::path&)> reached;
    int keptAtLeast;  // frames the resumed export must keep
};

TEST_F(ResumeTest, KilledAtAnyMomentAndResumedEndsAsAnUninterruptedExport) {
    const auto picture = [](const fs::path& package) { return OnlyFile(package, "_video.mxf"); };
    const auto share = [&](double fraction) {
        return [=](const fs::path& package) { return SizeOf(picture(package)) >= fraction * pictureBytes; };
    };
    const auto holds = [](const std::string& prefix, const std::string& suffix) {
        return [=](const fs::path& package) { return !FilesLike(package, prefix, suffix).empty(); };
    };
    const std::vector<Moment> moments{
        {"the settings recorded", [](const fs::path& p) { return fs::exists(p / kResumeFolder / "request"); }, 0},
        {"the journal begun", [](const fs::path& p) { return fs::exists(p / kResumeFolder / "journal"); }, 0},
        {"the picture file's header", [=](const fs::path& p) { return SizeOf(picture(p)) >= 16384; }, 0},
        {"a fifth of the frames", share(0.2), 1},
        {"half the frames", share(0.5), 1},
        {"three quarters of the frames", share(0.75), 1},
        {"the last frames", share(0.97), 1},
        {"the sound", holds("", "_audio.mxf"), kFrames},
        {"the playlist", holds("CPL_", ".xml"), kFrames},
        {"the asset map", holds("ASSETMAP", ""), kFrames},
        {"the volume index, the last document", holds("VOLINDEX", ""), kFrames},
    };
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const Moment& moment = moments[i];
        SCOPED_TRACE("killed at " + moment.name);
        const fs::path package = dir / ("killed-" + std::to_string(i));
        const ProcessResult killed = StopWhen(package, moment.reached, SIGKILL);
        if (killed.status == 0) {
            // It ended before the moment could be caught: there is nothing to resume.
            EXPECT_THAT(Run(package, {"--resume"}).out, HasSubstr("Nothing to do"));
            ExpectFinished(package);
            continue;
        }
        const ProcessResult resumed = Run(package, {"--resume"});
        ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
        EXPECT_EQ(resumed.err, "");
        const auto [kept, encoded] = KeptAndEncoded(resumed.out);
        if (resumed.out.starts_with("Nothing to do")) {
            // Killed once the finished package was on the disk and its journal gone.
            EXPECT_EQ(moment.keptAtLeast, kFrames) << resumed.out;
        } else if (kept >= 0) {
            EXPECT_EQ(kept + encoded, kFrames) << resumed.out;
            EXPECT_GE(kept, moment.keptAtLeast) << resumed.out;
            EXPECT_THAT(resumed.out, HasSubstr("Resuming the interrupted export in " + package.string()));
        } else {
            EXPECT_EQ(moment.keptAtLeast, 0)
                << "a resume that kept nothing, at a moment after frames were written: " << resumed.out;
        }
        ExpectFinished(package);
    }
    SkipWhereTheJudgesAreAbsent();
}

TEST_F(ResumeTest, ASmpteExportKilledAndResumedEndsAsAnUninterruptedOne) {
    const std::vector<std::string> smpte{"--standard", "smpte"};
    const fs::path reference = dir / "reference";
    ASSERT_EQ(Run(reference, smpte).status, 0);
    const std::vector<std::string> smptePictures = EssenceDigests(OnlyFile(reference, "_video.mxf"));
    const std::vector<std::string> smpteSound = EssenceDigests(OnlyFile(reference, "_audio.mxf"));
    ASSERT_EQ(smptePictures.size(), static_cast<std::size_t>(kFrames));
    const std::uintmax_t bytes = SizeOf(OnlyFile(reference, "_video.mxf"));
    const auto share = [=](double fraction) {
        return [=](const fs::path& p) { return SizeOf(OnlyFile(p, "_video.mxf")) >= fraction * bytes; };
    };
    const std::vector<Moment> moments{
        {"the body partition", [](const fs::path& p) { return SizeOf(OnlyFile(p, "_video.mxf")) >= 16524; }, 0},
        {"half the frames", share(0.5), 1},
        {"the last frames", share(0.97), 1},
        {"the playlist", [](const fs::path& p) { return !FilesLike(p, "CPL_", ".xml").empty(); }, kFrames},
    };
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const Moment& moment = moments[i];
        SCOPED_TRACE("killed at " + moment.name);
        const fs::path package = dir / ("smpte-" + std::to_string(i));
        if (StopWhen(package, moment.reached, SIGKILL, smpte).status == 0) {
            continue;  // it ended before the moment could be caught
        }
        std::vector<std::string> options = smpte;
        options.push_back("--resume");
        const ProcessResult resumed = Run(package, options);
        ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
        const auto [kept, encoded] = KeptAndEncoded(resumed.out);
        if (kept >= 0) {
            EXPECT_EQ(kept + encoded, kFrames) << resumed.out;
            EXPECT_GE(kept, moment.keptAtLeast) << resumed.out;
        }
        ExpectFinished(package, smptePictures, smpteSound);
        const ProcessResult verified = RunCli({"verify", package.string()});
        EXPECT_THAT(verified.out, HasSubstr("SMPTE")) << verified.out;
    }
    SkipWhereTheJudgesAreAbsent();
}

TEST_F(ResumeTest, CtrlCLeavesAPackageThatSaysItIsUnfinishedAndResumeFinishesIt) {
    const fs::path package = dir / "stopped";
    const ProcessResult stopped = StopWhen(
        package, [](const fs::path& p) { return SizeOf(OnlyFile(p, "_video.mxf")) >= 0.4 * pictureBytes; }, SIGINT);
    ASSERT_EQ(stopped.status, 130) << stopped.out << stopped.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(stopped.err, match,
                                  std::regex("holds the ([0-9]+) frames written of 72; the same "
                                             "command with --resume finishes the export")))
        << stopped.err;
    const int written = std::stoi(match[1].str());

    const ProcessResult verified = RunCli({"verify", package.string()});
    EXPECT_EQ(verified.status, 1) << verified.out;
    EXPECT_THAT(verified.out, HasSubstr("error: InterruptedExport: .vantrel-dcp-resume/journal: the export into this "
                                        "directory was interrupted: " +
                                        std::to_string(written) +
                                        " of its 72 frames are made; the same vantrel-dcp "
                                        "export command with --resume finishes it"));

    const ProcessResult resumed = Run(package, {"--resume"});
    ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
    EXPECT_EQ(KeptAndEncoded(resumed.out), std::make_pair(written, kFrames - written)) << resumed.out;
    // The progress line counts the frames kept among those done.
    EXPECT_THAT(resumed.out, HasSubstr("72/72 frames (" + std::to_string(written) + " kept)"));
    ExpectFinished(package);
    SkipWhereTheJudgesAreAbsent();
}

TEST_F(ResumeTest, ATornLastFrameIsDroppedAndEncodedAgain) {
    const fs::path package = dir / "torn";
    const ProcessResult killed = StopWhen(
        package, [](const fs::path& p) { return SizeOf(OnlyFile(p, "_video.mxf")) >= 0.5 * pictureBytes; }, SIGKILL);
    ASSERT_NE(killed.status, 0);
    // The track file cut in the middle of its last whole frame.
    const fs::path file = OnlyFile(package, "_video.mxf");
    mxf::PictureTrackParameters parameters;
    parameters.storedWidth = 1998;
    parameters.storedHeight = 1080;
    const mxf::RecoveredEssence whole = mxf::J2kTrackFileWriter::Recover(file.string(), parameters);
    ASSERT_GE(whole.frames.size(), 2u);
    const mxf::RecoveredFrame& last = whole.frames.back();
    fs::resize_file(file, last.offset + 20 + last.size / 2);

    const ProcessResult resumed = Run(package, {"--resume"});
    ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
    const int kept = static_cast<int>(whole.frames.size()) - 1;
    EXPECT_EQ(KeptAndEncoded(resumed.out), std::make_pair(kept, kFrames - kept)) << resumed.out;
    ExpectFinished(package);
    SkipWhereTheJudgesAreAbsent();
}

TEST_F(ResumeTest, OtherSettingsAreRefusedByNameAndAFinishedPackageLeavesNothingToDo) {
    const fs::path package = dir / "film";
    ASSERT_NE(
        StopWhen(
            package, [](const fs::path& p) { return SizeOf(OnlyFile(p, "_video.mxf")) >= 0.3 * pictureBytes; }, SIGKILL)
            .status,
        0);
    const auto before = Contents(package);
    MakeFarmClip(dir / "other.mov", 3);
    struct Refusal {
        std::vector<std::string> options;
        std::string named;
    };
    for (const Refusal& c : {Refusal{{"--quality", "60"}, "its --quality was not given and is now 60"},
                             Refusal{{"-c", "scope"}, "its --container was flat and is now scope"},
                             Refusal{{"-r", "25"}, "its --frame-rate was 24 and is now 25"},
                             Refusal{{"-s", "5.1"}, "its --sound was not given and is now 5.1"},
                             Refusal{{"--duration", "2"}, "its --duration was not given and is now "},
                             Refusal{{"--no-video"}, "its pictures (--no-video) was yes and is now no"},
                             Refusal{{"--standard", "smpte"}, "its --standard was interop and is now smpte"},
                             Refusal{{"--kind", "trailer"}, "its --kind was feature and is now trailer"}}) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> options = c.options;
        options.push_back("--resume");
        const ProcessResult refused = Run(package, options);
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_THAT(refused.err,
                    HasSubstr("vantrel-dcp: error: cannot resume the export in " + package.string() + ": " + c.named));
        EXPECT_THAT(refused.err, HasSubstr("give the settings the interrupted export was given, or --overwrite to "
                                           "start afresh"));
        EXPECT_THAT(refused.out, Not(HasSubstr("Exporting")));
        EXPECT_EQ(Contents(package), before);
    }
    const ProcessResult otherInput =
        RunCli({"export", (dir / "other.mov").string(), "-o", package.string(), "--resume"});
    EXPECT_EQ(otherInput.status, 1);
    EXPECT_THAT(otherInput.err,
                HasSubstr("its input was " + Clip().string() + " and is now " + (dir / "other.mov").string()));
    // Without --resume the directory is refused, saying how far the interrupted export got.
    const ProcessResult again = Run(package);
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.err, HasSubstr("vantrel-dcp: error: " + package.string() + " holds an interrupted export ("));
    EXPECT_THAT(again.err, HasSubstr("give --resume to finish it, --overwrite to start afresh"));
    EXPECT_EQ(Contents(package), before);

    ASSERT_EQ(Run(package, {"--resume"}).status, 0);
    const auto finished = Contents(package);
    const ProcessResult nothing = Run(package, {"--resume"});
    EXPECT_EQ(nothing.status, 0) << nothing.err;
    EXPECT_EQ(nothing.out, "Nothing to do: " + package.string() +
                               " holds a finished package, and no interrupted "
                               "export\n");
    EXPECT_EQ(Contents(package), finished);
    const ProcessResult nowhere = Run(dir / "empty", {"--resume"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_THAT(nowhere.err, HasSubstr("holds no interrupted export to resume"));
}

TEST_F(ResumeTest, OverwriteReplacesAnInterruptedExportAndAKilledReplacementIsResumed) {
    const auto half = [](const fs::path& p) { return SizeOf(OnlyFile(p, "_video.mxf")) >= 0.5 * pictureBytes; };
    const fs::path package = dir / "film";
    ASSERT_NE(StopWhen(package, half, SIGKILL).status, 0);
    const fs::path interrupted = OnlyFile(package, "_video.mxf");
    const ProcessResult replaced = Run(package, {"--overwrite"});
    ASSERT_EQ(replaced.status, 0) << replaced.out << replaced.err;
    EXPECT_FALSE(fs::exists(interrupted)) << "the interrupted export's files go with it";
    ExpectFinished(package);

    // A replacement killed outright: the package stays as it was, and --resume finishes the new one.
    const auto before = Contents(package);
    const auto staged = [&half](const fs::path& p) { return half(p / ".vantrel-dcp-staging" / "film"); };
    {
        std::vector<std::string> command{CliProgram().string()};
        const std::vector<std::string> arguments = Arguments(package, {"--overwrite"});
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess child(command);
        const auto limit = std::chrono::steady_clock::now() + 120s;
        while (!staged(package) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(1ms);
        }
        kill(child.Pid(), SIGKILL);
        child.Wait();
    }
    auto during = Contents(package);
    std::erase_if(during, [](const auto& entry) { return entry.first.starts_with(".vantrel-dcp-staging"); });
    EXPECT_EQ(during, before);
    const ProcessResult resumed = Run(package, {"--resume"});
    ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
    EXPECT_THAT(resumed.out, HasSubstr("Replaced the package in " + package.string()));
    EXPECT_GE(KeptAndEncoded(resumed.out).first, 1) << resumed.out;
    EXPECT_FALSE(fs::exists(package / ".vantrel-dcp-staging"));
    ExpectFinished(package);
    SkipWhereTheJudgesAreAbsent();
}

TEST_F(ResumeTest, AFullDiskThenSpaceFreedThenResumeGivesTheWholePackage) {
    fs::create_directories(dir / "empty" / "film");
    // Room for about a third of the pictures.
    const auto full = RunOnASmallFileSystem(Arguments(dir / "small" / "film"), dir / "small", pictureBytes / 3,
                                            dir / "empty" / "film", dir / "after full" / "film", dir / "results 1");
    if (!full) {
        GTEST_SKIP() << "this machine allows no file system of a test's own (mount namespaces)";
    }
    ASSERT_EQ(full->status, 1) << full->out << full->err;
    EXPECT_THAT(full->err, HasSubstr("No space left on device"));
    EXPECT_THAT(full->err,
                HasSubstr("vantrel-dcp: the interrupted export is kept in " + (dir / "small" / "film").string()));
    EXPECT_THAT(full->err, HasSubstr("the same command with --resume finishes it"));

    const auto resumed =
        RunOnASmallFileSystem(Arguments(dir / "small" / "film", {"--resume"}), dir / "small", 4 * pictureBytes,
                              dir / "after full" / "film", dir / "resumed" / "film", dir / "results 2");
    ASSERT_TRUE(resumed);
    ASSERT_EQ(resumed->status, 0) << resumed->out << resumed->err;
    const auto [kept, encoded] = KeptAndEncoded(resumed->out);
    EXPECT_GE(kept, 1) << resumed->out;
    EXPECT_EQ(kept + encoded, kFrames);
    ExpectFinished(dir / "resumed" / "film");
    SkipWhereTheJudgesAreAbsent();
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
