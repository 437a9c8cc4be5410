// Our SMPTE documents over SMPTE track files that asdcplib wraps (the shared SMPTE fixture's 2K
// codestreams at several rates, a flat 4K codestream by opj_compress, sound of several layouts made
// by ffmpeg), judged by dcpverify, ClairMeta and dcp_inspect. Skips, saying why, when the judges,
// the fixture or the tools are absent.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/IsdcfName.h"
#include "packaging/PackageNaming.h"
#include "support/Judges.h"
#include "support/Text.h"

namespace vantrel::packaging::test {
namespace {

namespace fs = std::filesystem;

using testsupport::JudgeBuilt;
using testsupport::JudgePath;
using testsupport::kJudgeNotBuilt;
using testsupport::LinesStartingWith;
using testsupport::RunJudge;

struct JudgedCase {
    const char* label;
    std::int32_t width;  // 1998 x 1080: the fixture's frames; another size: one frame of it, repeated
    std::int32_t height;
    std::int64_t rate;
    std::int32_t channels;
    ContentKind kind;
    std::vector<ReelMarker> markers;
    bool namingConvention;                 // the title is the naming convention's
    std::vector<std::string> allowedBv21;  // what dcpverify may say of what the profile does not allow
};

class SmpteJudgesTest : public ::testing::TestWithParam<JudgedCase> {
protected:
    void SetUp() override {
        if (SharedDir().empty() || !fs::is_directory(SharedDir() / "fixtures/smpte-package") ||
            !HaveProgram("ffmpeg") || !HaveProgram("opj_compress")) {
            GTEST_SKIP() << "the shared SMPTE fixture (" << (SharedDirectory() / "fixtures/smpte-package").string()
                         << "), ffmpeg or opj_compress is absent";
        }
        if (!JudgeBuilt("asdcp-test", {"-V"})) {
            GTEST_SKIP() << "asdcplib's tools are not built in " << (SharedDirectory() / "judges").string()
                         << " (run its setup)";
        }
    }
};

bool FixtureSize(const JudgedCase& c) { return c.width == 1998 && c.height == 1080; }

// A folder of codestreams for one second at the case's rate: the fixture's flat 2K frames,
// unwrapped and repeated; or, for another size, one cinema-profile frame of a flat colour by
// opj_compress, which asdcp-test repeats.
fs::path PictureFrames(const JudgedCase& c, const fs::path& parent) {
    const fs::path folder = parent / "frames";
    fs::create_directory(folder);
    if (!FixtureSize(c)) {
        const fs::path tiff = parent / "frame.tif";
        const ProcessResult colour =
            RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "color=c=0x406080:size=" + std::to_string(c.width) + "x" + std::to_string(c.height),
                        "-frames:v", "1", "-pix_fmt", "rgb48le", tiff.string()});
        EXPECT_EQ(colour.status, 0) << colour.out << colour.err;
        if (colour.status == 0) {
            std::vector<std::string> encode{"opj_compress"};
            if (c.width > 2048) {
                encode.insert(encode.end(), {"-cinema4K", "-n", "7"});
            } else {
                encode.insert(encode.end(), {"-cinema2K", c.rate == 48 ? "48" : "24", "-GuardBits", "1"});
            }
            encode.insert(encode.end(), {"-i", tiff.string(), "-o", (folder / "000000.j2c").string()});
            const ProcessResult encoded = RunProgram(encode);
            EXPECT_EQ(encoded.status, 0) << encoded.out << encoded.err;
        }
        return folder;
    }
    const fs::path unwrapped = parent / "unwrapped";
    fs::create_directory(unwrapped);
    const ProcessResult unwrap = RunJudge(
        "asdcp-unwrap", {(SharedDir() / "fixtures/smpte-package/video.mxf").string(), (unwrapped / "f").string()});
    EXPECT_EQ(unwrap.status, 0) << unwrap.out << unwrap.err;
    for (std::int64_t frame = 0; frame < c.rate && unwrap.status == 0; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "f%06d.j2c", static_cast<int>(frame % 24));
        char target[32];
        std::snprintf(target, sizeof target, "%06d.j2c", static_cast<int>(frame));
        fs::copy_file(unwrapped / name, folder / target);
    }
    return folder;
}

// One second of a 440 Hz tone on every channel, 24-bit 48 kHz WAV, by ffmpeg.
ProcessResult MakeTone(std::int32_t channels, const fs::path& wav) {
    std::string pan = "pan=" + std::to_string(channels) + "c";
    for (std::int32_t channel = 0; channel < channels; ++channel) {
        pan += "|c" + std::to_string(channel) + "=c0";
    }
    return RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                       "sine=frequency=440:sample_rate=48000:duration=1", "-af", pan, "-c:a", "pcm_s24le",
                       wav.string()});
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
    package.picture = {static_cast<float>(c.width) / static_cast<float>(c.height),
                       c.rate,
                       1,
                       frameCount,
                       UuidFromText(kPictureId),
                       c.height,
                       c.width,
                       base::Standard::Smpte};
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
    std::vector<std::string> wrap{"-L", "-p", rate, "-d", rate};
    if (!FixtureSize(c)) {
        wrap.push_back("-R");
    }
    wrap.insert(wrap.end(), {"-a", kPictureId, "-c", package.FileOf(picture).string(), frames.string()});
    const ProcessResult wrapPicture = RunJudge("asdcp-test", wrap);
    EXPECT_EQ(wrapPicture.status, 0) << wrapPicture.out << wrapPicture.err;
    const fs::path wav = parent / "sound.wav";
    const ProcessResult tone = MakeTone(c.channels, wav);
    EXPECT_EQ(tone.status, 0) << tone.out << tone.err;
    const ProcessResult wrapSound = RunJudge("asdcp-test", {"-L", "-l", "WTF", "-p", rate, "-a", kSoundId, "-c",
                                                            package.FileOf(sound).string(), wav.string()});
    EXPECT_EQ(wrapSound.status, 0) << wrapSound.out << wrapSound.err;
    if (::testing::Test::HasFailure()) {
        return package;
    }
    InteropXmlWriter(package.picture, package.sound, nullptr).Write(package.info);
    return package;
}

TEST_P(SmpteJudgesTest, DcpverifyClairMetaAndDcpInspectAcceptThePackage) {
    const JudgedCase& c = GetParam();
    TempDirectory temp;
    const fs::path frames = PictureFrames(c, temp.Path());
    const TestPackage package = JudgedPackage(temp.Path(), c, frames);
    if (HasFailure()) {
        return;
    }

    const ProcessResult verify = RunJudge("dcpverify", {"-q", package.directory.string()});
    if (verify.status == kJudgeNotBuilt) {
        GTEST_SKIP() << "dcpverify is not built: run " << (SharedDirectory() / "judges/setup").string();
    }
    EXPECT_EQ(verify.status, 0) << verify.out;
    EXPECT_TRUE(LinesStartingWith(verify.out, "Error:").empty()) << verify.out;
    EXPECT_TRUE(LinesStartingWith(verify.out, "Warning:").empty()) << verify.out;
    for (const std::string& line : LinesStartingWith(verify.out, "Bv2.1 error:")) {
        const bool allowed = std::any_of(c.allowedBv21.begin(), c.allowedBv21.end(), [&line](const std::string& text) {
            return line.find(text) != std::string::npos;
        });
        EXPECT_TRUE(allowed) << line;
    }

    const ProcessResult clairRun = RunJudge("clairmeta", {"check", "-type", "dcp", package.directory.string()});
    const std::string clair = clairRun.out + clairRun.err;
    EXPECT_EQ(clairRun.status, 0) << clair;
    EXPECT_NE(clair.find("Status : Success"), std::string::npos) << clair;
    if (c.namingConvention) {
        EXPECT_EQ(clair.find("Naming Convention"), std::string::npos) << clair;
    }

    const ProcessResult inspectRun =
        RunProgram({"timeout", "300", JudgePath("dcp_inspect").string(), package.directory.string()});
    const std::string inspect = inspectRun.out + inspectRun.err;
    EXPECT_EQ(inspectRun.status, 0) << inspect;
    EXPECT_NE(inspect.find("Info: 0 Errors"), std::string::npos) << inspect;
}

INSTANTIATE_TEST_SUITE_P(
    Packages, SmpteJudgesTest,
    ::testing::Values(
        JudgedCase{"feature_2k_flat_24_51_named",
                   1998,
                   1080,
                   24,
                   6,
                   ContentKind::Feature,
                   {{"FFEC", 20}, {"FFMC", 22}},
                   true,
                   {}},
        JudgedCase{
            "feature_without_credits", 1998, 1080, 24, 6, ContentKind::Feature, {}, false, {"no FFEC", "no FFMC"}},
        JudgedCase{"trailer_2k_scope_48_71", 2048, 858, 48, 8, ContentKind::Trailer, {}, true, {}},
        JudgedCase{"trailer_4k_flat_24_51", 3996, 2160, 24, 6, ContentKind::Trailer, {}, false, {}},
        JudgedCase{"trailer_4k_full_24_51", 4096, 2160, 24, 6, ContentKind::Trailer, {}, true, {"4096x2160"}},
        JudgedCase{"short_2k_full_25_20", 2048, 1080, 25, 2, ContentKind::Short, {}, false, {"2048x1080"}},
        JudgedCase{
            "test_2k_flat_60_51", 1998, 1080, 60, 6, ContentKind::Test, {}, false, {"is not allowed for 2K DCPs"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantrel::packaging::test
