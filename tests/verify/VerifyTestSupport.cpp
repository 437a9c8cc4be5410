/*
 * Builds the packages that the verifier's tests read, and edits package files in place. Exports
 * load the plug-in library and drive it through a test host; the SMPTE package instead rewraps the
 * codestreams of the exported one, so asking for it runs that export first. Function-local statics
 * hold the shared packages next to their temporary directories, and later calls return the same
 * path, so a test that damages files needs its own copy. The edits search raw XML text for tags,
 * without a parser. After changing a track file, a test calls Repack to bring digests and sizes
 * back in line.
 */
#include "verify/VerifyTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "base/WideText.h"
#include "host/ExporterSession.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "host_api/HostTypes.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "mxf/PcmMxfFileWriter.h"
#include "mxf/PcmTrackFileWriter.h"
#include "mxf/SoundFraming.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/PackageNaming.h"
#include "verify/FileDigest.h"

namespace vantrel::verify::test {

namespace fs = std::filesystem;

namespace {

// Exports a Flat 24 fps package into `path` through the built plug-in, `seconds` long, once
// `configure` has set the parameters that make it what the caller needs.
void ExportThroughPlugin(const fs::path& path, bool audio, int seconds,
                         const std::function<void(hosting::Host&, hosting::ExporterSession&)>& configure) {
    // Declared first so that it is destroyed last: the session holds an entry point out of this
    // library and must be gone before it.
    hosting::PluginLibrary library(VANTREL_PLUGIN_PATH);
    hosting::Host host;
    host.Output().SetPath(path.u16string());
    const host_api::HostTime second = host.Clock().TicksPerSecond();
    hosting::ExporterSession session(library.EntryPoint(), host);
    // The checks are EXPECT rather than ASSERT, so a failed step is recorded against the running
    // test and the remaining steps still run.
    EXPECT_EQ(session.Startup().result, 0);
    EXPECT_EQ(session.BeginInstance(), 0);
    EXPECT_EQ(session.GenerateDefaultParams(), 0);
    EXPECT_EQ(session.PostProcessParams(), 0);
    host.Params().SetPair("Container", 1998, 1080);
    EXPECT_TRUE(session.ParamChanged("Container").rebuildAll);
    // Post-processing runs again because the container change rebuilt the parameters; `configure`
    // then starts from the settled set.
    EXPECT_EQ(session.PostProcessParams(), 0);
    configure(host, session);
    // The rate is given as the length of one frame in ticks, hence the division. It is set after
    // `configure`, so the export runs at 24 fps whatever the caller changed.
    host.Params().SetTicks("YMOXVideoFPS", second / 24);
    EXPECT_EQ(session.Export(true, audio, 0, seconds * second), 0);
    EXPECT_EQ(session.EndInstance(), 0);
}

}  // namespace

const fs::path& ExportedPackage() {
    // The directory comes before the package path because the path's initializer dereferences it.
    // Being static, it needs no capture in the lambda.
    static const std::unique_ptr<TempDirectory> directory = std::make_unique<TempDirectory>();
    static const fs::path package = [] {
        const fs::path path = *directory / "Verify Me";
        ExportThroughPlugin(path, true, 1, [](hosting::Host& host, hosting::ExporterSession&) {
            host.Params().SetInt("YMOXAudioNumChannels", host_api::kChannelType51);
        });
        return path;
    }();
    return package;
}

// Picture size and codestreams come from the exported package, while rate, length, kind and
// markers come from `choices`. The order matters: ids and names first, then both track files, then
// the documents that describe them.
void MakeSmptePackage(const fs::path& directory, const SmpteChoices& choices) {
    fs::create_directories(directory);
    const mxf::MxfReader exported(PackageFile(ExportedPackage(), "_video.mxf").string());
    packaging::PackageInfo package;
    package.directory = base::WideFromUtf8(directory.string());
    package.title = packaging::PackageTitle(package.directory);
    package.composition.standard = base::Standard::Smpte;
    package.composition.kind = choices.kind;
    package.composition.markers = choices.markers;
    package.composition.audioLanguage = "en";

    const auto frames = static_cast<std::uint32_t>(choices.frames);
    const std::int32_t width = static_cast<std::int32_t>(exported.Description().picture.storedWidth);
    const std::int32_t height = static_cast<std::int32_t>(exported.Description().picture.storedHeight);
    // The first value is the aspect ratio, worked out from the stored size: 1998 by 1080 gives
    // 1.85. The cast to float keeps the division from truncating to 1.
    const packaging::PictureTrackInfo picture{static_cast<float>(width) / static_cast<float>(height),
                                              choices.rate,
                                              1,
                                              frames,
                                              base::NewUuid(),
                                              height,
                                              width,
                                              base::Standard::Smpte};
    // The last two numbers belong together: 6 channels of 24 bits take 6 * 3 = 18 bytes for one
    // sample of all channels.
    const packaging::SoundTrackInfo sound{
        choices.rate,          1,   48000, 1, 24, static_cast<std::int32_t>(frames), 0, base::NewUuid(), 6, 18,
        base::Standard::Smpte, "en"};
    // Each name is made once from its track's asset id and used both for the package entry and for
    // the file on disk, so the documents and the files agree.
    const std::wstring pictureName = packaging::PictureTrackFileName(package.title, picture.assetId);
    const std::wstring soundName = packaging::SoundTrackFileName(package.title, sound.assetId);
    package.pictureTracks.emplace(picture.assetId, pictureName);
    package.soundTracks.emplace(sound.assetId, soundName);

    mxf::J2kTrackFileWriter pictures((directory / base::Utf8FromWide(pictureName)).string(),
                                     mxf::ParametersOf(picture));
    // The frame index wraps round when more frames are asked for than were exported: with 24
    // exported, frame 30 reads frame 6 again.
    for (std::int64_t frame = 0; frame < choices.frames; ++frame) {
        const std::vector<std::uint8_t> codestream = exported.ReadFrame(frame % exported.FrameCount());
        pictures.WriteFrame(codestream.data(), codestream.size());
    }
    pictures.Finish();
    mxf::PcmTrackFileWriter sounds((directory / base::Utf8FromWide(soundName)).string(), mxf::ParametersOf(sound));
    // One frame of zero samples, written again for each frame. At 24 fps it holds 48000 / 24 =
    // 2000 samples of 18 bytes, 36000 bytes in all.
    const std::vector<std::uint8_t> silence(
        static_cast<std::size_t>(mxf::SamplesPerFrame(48000, 1, choices.rate, 1) * sound.blockAlign));
    for (std::int64_t frame = 0; frame < choices.frames; ++frame) {
        sounds.WriteFrame(silence.data(), silence.size());
    }
    sounds.Finish();
    // Runs only after both Finish calls, so the track files have their final bytes when the
    // documents are written.
    packaging::InteropXmlWriter(picture, sound, nullptr).Write(package);
}

const fs::path& SmptePackage() {
    static const std::unique_ptr<TempDirectory> directory = std::make_unique<TempDirectory>();
    static const fs::path package = [] {
        const fs::path path = *directory / "Verify_SMPTE";
        MakeSmptePackage(path, {});
        return path;
    }();
    return package;
}

namespace {

// Five seconds of pictures with two French cues, exported through the built plug-in in `standard`.
fs::path ExportSubtitled(const fs::path& directory, const std::string& name, bool smpte) {
    const fs::path path = directory / name;
    const fs::path cues = directory / "cues.srt";
    // Both cues end before the five seconds of picture do. The file lies beside the package
    // directory, not in it, so it is not taken for a package file.
    WriteText(cues, "1\n00:00:04,000 --> 00:00:04,500\nPremière\n\n2\n00:00:04,500 --> 00:00:04,900\nDeux\n\n");
    // Copies the characters alone, without a terminating zero.
    const auto bytes = [](const std::string& text) {
        std::vector<std::byte> out;
        for (const char c : text) {
            out.push_back(static_cast<std::byte>(c));
        }
        return out;
    };
    ExportThroughPlugin(path, false, 5, [&](hosting::Host& host, hosting::ExporterSession& session) {
        // The standard is switched, and the plug-in told of it, before the subtitle parameters are
        // set, so they are not exposed to that round of parameter changes.
        if (smpte) {
            host.Params().SetInt("Standard", 1);
            EXPECT_EQ(session.ParamChanged("Standard").result, 0);
            EXPECT_EQ(session.PostProcessParams(), 0);
        }
        host.Params().SetPrivateDataBytes("SubtitleFile", bytes(cues.string()));
        host.Params().SetPrivateDataBytes("SubtitleLanguage", bytes("fr"));
    });
    return path;
}

}  // namespace

const fs::path& SubtitledPackage() {
    static const std::unique_ptr<TempDirectory> directory = std::make_unique<TempDirectory>();
    static const fs::path package = ExportSubtitled(directory->Path(), "Subtitled", false);
    return package;
}

const fs::path& SmpteSubtitledPackage() {
    static const std::unique_ptr<TempDirectory> directory = std::make_unique<TempDirectory>();
    // This package has a temporary directory of its own, so its cues.srt does not overwrite the
    // one written for SubtitledPackage.
    static const fs::path package = ExportSubtitled(directory->Path(), "Subtitled_SMPTE", true);
    return package;
}

// Looks at the top level of the package only and returns the first match in directory order, which
// is unspecified, so `part` should fit a single file. With no match the test is marked failed but
// goes on, and the caller gets an empty path.
fs::path PackageFile(const fs::path& package, const std::string& part, bool prefix) {
    for (const fs::directory_entry& entry : fs::directory_iterator(package)) {
        const std::string name = entry.path().filename().string();
        if (prefix ? name.rfind(part, 0) == 0 : name.ends_with(part)) {
            return entry.path();
        }
    }
    ADD_FAILURE() << "no file " << part << " in " << package;
    return {};
}

void WriteText(const fs::path& path, const std::string& text) {
    // Binary mode keeps line ends as given, so the bytes on disk, and any digest of them, do not
    // depend on the platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

void ReplaceInFile(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    const std::size_t at = text.find(from);
    // ASSERT leaves this function only: the file stays untouched, and the calling test carries on
    // unless it checks for a fatal failure.
    ASSERT_NE(at, std::string::npos) << "no '" << from << "' in " << path;
    text.replace(at, from.size(), to);
    WriteText(path, text);
}

namespace {

// The text between <tag> and </tag> from `from` on, with its position; npos when there is none.
std::size_t Element(const std::string& text, const std::string& tag, std::size_t from, std::size_t& end) {
    const std::size_t start = text.find("<" + tag + ">", from);
    if (start == std::string::npos) {
        return start;
    }
    end = text.find("</" + tag + ">", start);
    return start + tag.size() + 2;
}

// `limit` keeps the edit inside the current entry: if the entry lacks the tag, the search would
// otherwise land in the next one. In that case nothing changes. A value of another length moves
// all the text after it, so positions found earlier no longer hold.
void SetElement(std::string& text, const std::string& tag, std::size_t from, std::size_t limit,
                const std::string& value) {
    std::size_t end = 0;
    const std::size_t start = Element(text, tag, from, end);
    if (start != std::string::npos && start < limit) {
        text.replace(start, end - start, value);
    }
}

}  // namespace

// Works outwards from the track files: playlist, packing list, asset map. Each document is saved
// before the next one measures it.
void Repack(const fs::path& package, bool playlistHashes) {
    const fs::path assetMapPath = fs::exists(package / "ASSETMAP") ? package / "ASSETMAP" : package / "ASSETMAP.xml";
    std::string assetMap = ReadText(assetMapPath);
    // Id -> path, from the asset map.
    std::vector<std::pair<std::string, std::string>> paths;
    // The closing bracket in the search text keeps it from matching longer tag names such as
    // AssetList. Starting at `at + 1` moves past the current entry.
    for (std::size_t at = assetMap.find("<Asset>"); at != std::string::npos; at = assetMap.find("<Asset>", at + 1)) {
        std::size_t end = 0;
        const std::size_t id = Element(assetMap, "Id", at, end);
        const std::string idText = assetMap.substr(id, end - id);
        const std::size_t path = Element(assetMap, "Path", at, end);
        paths.emplace_back(idText, assetMap.substr(path, end - path));
    }
    const auto pathOf = [&](const std::string& id) {
        for (const auto& [assetId, path] : paths) {
            if (assetId == id) {
                return package / path;
            }
        }
        return fs::path();
    };
    if (playlistHashes) {
        const fs::path cplPath = PackageFile(package, "CPL_", true);
        std::string cpl = ReadText(cplPath);
        for (const std::string element : {"<MainPicture>", "<MainSound>"}) {
            for (std::size_t at = cpl.find(element); at != std::string::npos; at = cpl.find(element, at + 1)) {
                // Dropping the first character of "<MainPicture>" and putting "</" in front gives
                // "</MainPicture>", the end of this entry.
                const std::size_t limit = cpl.find("</" + element.substr(1), at);
                std::size_t end = 0;
                const std::size_t id = Element(cpl, "Id", at, end);
                const fs::path file = pathOf(cpl.substr(id, end - id));
                // An entry whose id is not in the asset map, or whose file is absent, keeps the
                // Hash it has.
                if (!file.empty() && fs::is_regular_file(file)) {
                    SetElement(cpl, "Hash", at, limit, FileDigest::OfFile(file));
                }
            }
        }
        WriteText(cplPath, cpl);
    }
    const fs::path pklPath = PackageFile(package, "PKL_", true);
    std::string pkl = ReadText(pklPath);
    for (std::size_t at = pkl.find("<Asset>"); at != std::string::npos; at = pkl.find("<Asset>", at + 1)) {
        const std::size_t limit = pkl.find("</Asset>", at);
        std::size_t end = 0;
        const std::size_t id = Element(pkl, "Id", at, end);
        // Every id in the packing list must be in the asset map and its file must exist, since
        // fs::file_size throws for a missing path.
        const fs::path file = pathOf(pkl.substr(id, end - id));
        SetElement(pkl, "Hash", at, limit, FileDigest::OfFile(file));
        // The closing tag is searched for again because a new Hash of another length would have
        // moved it.
        SetElement(pkl, "Size", at, pkl.find("</Asset>", at), std::to_string(fs::file_size(file)));
    }
    WriteText(pklPath, pkl);
    // Comes last because the packing list may have changed length just above, and its own Length
    // here has to be that of the saved file.
    for (std::size_t at = assetMap.find("<Asset>"); at != std::string::npos; at = assetMap.find("<Asset>", at + 1)) {
        std::size_t end = 0;
        const std::size_t path = Element(assetMap, "Path", at, end);
        const fs::path file = package / assetMap.substr(path, end - path);
        SetElement(assetMap, "Length", at, assetMap.find("</Asset>", at), std::to_string(fs::file_size(file)));
    }
    WriteText(assetMapPath, assetMap);
}

}  // namespace vantrel::verify::test
