// Our SMPTE documents over SMPTE track files that asdcplib wraps (the shared SMPTE fixture's
// codestreams at several rates, sound of several layouts made by ffmpeg), judged by dcpverify,
// ClairMeta and dcp_inspect. Skips, saying why, when the judges or the fixture are absent.
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/IsdcfName.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSkipped = 77;  // a judge wrapper's status when the judge is not built

fs::path Judge(const std::string& name) { return SharedDir() / "judges" / name; }

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with(prefix)) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct JudgedCase {
    const char* label;
    std::int64_t rate;
    std::int32_t channels;
    ContentKind kind;
    std::vector<ReelMarker> markers;
    bool namingConvention;                 // the title is the naming convention's
    std::vector<std::string> allowedBv21;  // what dcpverify may say of what the profile does not allow
};

class SmpteJudgesTest : public ::testing::TestWithParam<JudgedCase> {
protected:
    // The fixture's codestreams, unwrapped once, repeated to 60 frames.
    static void SetUpTestSuite() {
        if (SharedDir().empty() || !fs::is_directory(SharedDir() / "fixtures/smpte-package") || !HaveTool("ffmpeg")) {
            return;
        }
        _frames = std::make_unique<TempDirectory>();
        const fs::path unwrapped = _frames->Path() / "unwrapped";
        fs::create_directory(unwrapped);
        const CommandResult unwrap = RunCommand(ShellQuote(Judge("asdcp-unwrap")) + " " +
                                                ShellQuote(SharedDir() / "fixtures/smpte-package/video.mxf") + " " +
                                                ShellQuote(unwrapped / "f") + " 2>&1");
        if (unwrap.status != 0) {
            _unavailable = "asdcp-unwrap could not unwrap the fixture (status " + std::to_string(unwrap.status) + ")";
            return;
        }
        const fs::path frames = _frames->Path() / "frames";
        fs::create_directory(frames);
        for (int frame = 0; frame < 60; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "f%06d.j2c", frame % 24);
            char target[32];
            std::snprintf(target, sizeof target, "%06d.j2c", frame);
            fs::copy_file(unwrapped / name, frames / target);
        }
    }
    static void TearDownTestSuite() { _frames.reset(); }

    void SetUp() override {
        if (!_frames) {
            GTEST_SKIP() << "the shared SMPTE fixture (" VANTREL_SHARED_DIR
                            "/fixtures/smpte-package) or ffmpeg is absent";
        }
        if (!_unavailable.empty()) {
            GTEST_SKIP() << _unavailable << ": run " VANTREL_SHARED_DIR "/judges/setup";
        }
    }

    static fs::path Frames() { return _frames->Path() / "frames"; }

    static inline std::unique_ptr<TempDirectory> _frames;
    static inline std::string _unavailable;
};

// One second of a 440 Hz tone on every channel, 24-bit 48 kHz WAV, by ffmpeg.
std::string ToneCommand(std::int32_t channels, const fs::path& wav) {
    std::string pan = "pan=" + std::to_string(channels) + "c";
    for (std::int32_t channel = 0; channel < channels; ++channel) {
        pan += "|c" + std::to_string(channel) + "=c0";
    }
    return "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -af '" + pan +
           "' -c:a pcm_s24le " + ShellQuote(wav) + " 2>&1";
}

// One second of picture and sound, wrapped as SMPTE track files, with our documents.
TestPackage JudgedPackage(const fs::path& parent, const JudgedCase& c, const fs::path& frames) {
    TestPackage package;
    package.directory = parent / "judged";
    fs::create_directories(package.directory);
    package.info.directory = Wide(package.directory);
    package.info.title = L"Judged";
    package.info.composition.standard = base::Standard::Smpte;
    package.info.composition.kind = c.kind;
    package.info.composition.markers = c.markers;
    package.info.composition.audioLanguage = "en";
    const auto frameCount = static_cast<std::uint32_t>(c.rate);
    package.picture = {1998.0f / 1080.0f,        c.rate, 1,    frameCount,
                       UuidFromText(kPictureId), 1080,   1998, base::Standard::Smpte};
    package.sound = {c.rate,
                     1,
                     48000,
                     1,
                     24,
                     static_cast<std::int32_t>(frameCount),
                     4,
                     UuidFromText(kSoundId),
                     c.channels,
                     3 * c.channels,
                     base::Standard::Smpte,
                     "en"};
    if (c.namingConvention) {
        package.info.composition.naming = NamingFields{"US", "13", "DI", "VT"};
        package.info.composition.fullTitle = package.info.title;
        package.info.title = IsdcfName(package.info.title, package.info.composition, package.picture, package.sound,
                                       std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    }
    const std::wstring picture = PictureTrackFileName(L"judged", package.picture.assetId);
    const std::wstring sound = SoundTrackFileName(L"judged", package.sound.assetId);
    package.info.pictureTracks.emplace(package.picture.assetId, picture);
    package.info.soundTracks.emplace(package.sound.assetId, sound);

    const std::string rate = std::to_string(c.rate);
    const CommandResult wrapPicture =
        RunCommand(ShellQuote(Judge("asdcp-test")) + " -L -p " + rate + " -d " + rate + " -a " + kPictureId + " -c " +
                   ShellQuote(package.FileOf(picture)) + " " + ShellQuote(frames) + " 2>&1");
    EXPECT_EQ(wrapPicture.status, 0) << wrapPicture.output;
    const fs::path wav = parent / "sound.wav";
    const CommandResult tone = RunCommand(ToneCommand(c.channels, wav));
    EXPECT_EQ(tone.status, 0) << tone.output;
    const CommandResult wrapSound =
        RunCommand(ShellQuote(Judge("asdcp-test")) + " -L -l WTF -p " + rate + " -a " + kSoundId + " -c " +
                   ShellQuote(package.FileOf(sound)) + " " + ShellQuote(wav) + " 2>&1");
    EXPECT_EQ(wrapSound.status, 0) << wrapSound.output;
    if (::testing::Test::HasFailure()) {
        return package;
    }
    InteropXmlWriter(package.picture, package.sound, nullptr).Write(package.info);
    return package;
}

TEST_P(SmpteJudgesTest, DcpverifyClairMetaAndDcpInspectAcceptThePackage) {
    const JudgedCase& c = GetParam();
    TempDirectory temp;
    const TestPackage package = JudgedPackage(temp.Path(), c, Frames());
    if (HasFailure()) {
        return;
    }

    const CommandResult verify = RunCommand(ShellQuote(Judge("dcpverify")) + " -q " + ShellQuote(package.directory));
    if (verify.status == kSkipped) {
        GTEST_SKIP() << "dcpverify is not built: run " VANTREL_SHARED_DIR "/judges/setup";
    }
    EXPECT_EQ(verify.status, 0) << verify.output;
    EXPECT_TRUE(LinesStartingWith(verify.output, "Error:").empty()) << verify.output;
    EXPECT_TRUE(LinesStartingWith(verify.output, "Warning:").empty()) << verify.output;
    for (const std::string& line : LinesStartingWith(verify.output, "Bv2.1 error:")) {
        const bool allowed = std::any_of(c.allowedBv21.begin(), c.allowedBv21.end(), [&line](const std::string& text) {
            return line.find(text) != std::string::npos;
        });
        EXPECT_TRUE(allowed) << line;
    }

    const CommandResult clair =
        RunCommand(ShellQuote(Judge("clairmeta")) + " check -type dcp " + ShellQuote(package.directory) + " 2>&1");
    EXPECT_EQ(clair.status, 0) << clair.output;
    EXPECT_NE(clair.output.find("Status : Success"), std::string::npos) << clair.output;
    if (c.namingConvention) {
        EXPECT_EQ(clair.output.find("Naming Convention"), std::string::npos) << clair.output;
    }

    const CommandResult inspect =
        RunCommand("timeout 300 " + ShellQuote(Judge("dcp_inspect")) + " " + ShellQuote(package.directory) + " 2>&1");
    EXPECT_EQ(inspect.status, 0) << inspect.output;
    EXPECT_NE(inspect.output.find("Info: 0 Errors"), std::string::npos) << inspect.output;
}

INSTANTIATE_TEST_SUITE_P(
    Packages, SmpteJudgesTest,
    ::testing::Values(
        JudgedCase{"feature_24_51_named", 24, 6, ContentKind::Feature, {{"FFEC", 20}, {"FFMC", 22}}, true, {}},
        JudgedCase{"feature_24_51_without_credits", 24, 6, ContentKind::Feature, {}, false, {"no FFEC", "no FFMC"}},
        JudgedCase{"trailer_48_71", 48, 8, ContentKind::Trailer, {}, false, {}},
        JudgedCase{"short_25_20", 25, 2, ContentKind::Short, {}, false, {}},
        JudgedCase{"test_60_51", 60, 6, ContentKind::Test, {}, false, {"is not allowed for 2K DCPs"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantrel::packaging::test
