// An export continued with VANTREL_DCP_RESUME=1: the host is asked only for the frames the interrupted
// export had not written, the package ends as an uninterrupted export's, and a resume with other
// settings, or with nothing to resume, is refused naming why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "ExportFixture.h"
#include "packaging/ExportJournal.h"

namespace vantrel::testing {
namespace {

using ::testing::HasSubstr;

// Sets one variable for the length of a scope, restoring what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

class Resume : public ExportFixture {
public:
    void SetUp() override {
        ExportFixture::SetUp();
        _end = 8 * F();
    }

    std::filesystem::path Package() const { return _dir / "Trailer 2.dcp"; }

    // An export of 8 frames with sound, cancelled once 3 frames are written.
    void Interrupt() {
        _host->Progress().ScriptAnswer(_host->Progress().Fractions().size() + 2, host_api::kResultCancelled);
        ASSERT_EQ(Export(true, true, 0, _end), host_api::kResultCancelled);
        ASSERT_EQ(_recording.pictureTracks.back()->frames.size(), 3u);
    }

    std::string ReadJournal() const { return ReadText(packaging::ExportJournal::PathIn(Package())); }

    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<host_api::HostTime> RenderTimesFrom(std::size_t first) const {
        std::vector<host_api::HostTime> times;
        const auto& requests = _host->Video().Requests();
        for (std::size_t i = first; i < requests.size(); ++i) {
            times.push_back(requests[i].time);
        }
        return times;
    }

    host_api::HostTime _end = 0;
    std::unique_ptr<ScopedVariable> _quality;
};

TEST_F(Resume, RendersOnlyTheFramesNotWrittenAndEndsAsAnUninterruptedExport) {
    Interrupt();
    const std::optional<packaging::ExportJournal> journal = packaging::ExportJournal::Read(Package());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->frames, 8);
    EXPECT_EQ(journal->framesWritten, 3) << "the cancelled export's finished track file";
    const PackagingRecord interrupted = _recording.packaging.back();

    const std::size_t requestsBefore = _host->Video().Requests().size();
    {
        const ScopedVariable resume("VANTREL_DCP_RESUME", "1");
        ASSERT_EQ(Export(true, true, 0, _end), host_api::kResultOk);
    }
    EXPECT_EQ(RenderTimesFrom(requestsBefore),
              (std::vector<host_api::HostTime>{3 * F(), 4 * F(), 5 * F(), 6 * F(), 7 * F()}));
    const TrackRecord resumed = *_recording.pictureTracks.back();
    EXPECT_TRUE(resumed.finished);
    ASSERT_EQ(_recording.soundTracks.size(), 1u);
    EXPECT_EQ(_recording.soundTracks.back()->frames.size(), 8u) << "the sound is written whole";
    // The same package as far as its names go: the documents replace the interrupted export's.
    const PackagingRecord& finished = _recording.packaging.back();
    EXPECT_EQ(finished.package.packingListId, interrupted.package.packingListId);
    EXPECT_EQ(finished.package.playlistId, interrupted.package.playlistId);
    EXPECT_EQ(finished.package.pictureTracks, interrupted.package.pictureTracks);
    EXPECT_EQ(finished.picture.duration, 8u);
    EXPECT_EQ(resumed.path, _recording.pictureTracks.front()->path);
    EXPECT_FALSE(std::filesystem::exists(Package() / packaging::ExportJournal::kFolderName))
        << "a finished package keeps no journal";

    // The frames of an export that was never interrupted.
    ASSERT_EQ(Export(true, true, 0, 8 * F()), host_api::kResultOk);
    const TrackRecord& uninterrupted = *_recording.pictureTracks.back();
    ASSERT_EQ(resumed.frames.size(), uninterrupted.frames.size());
    for (std::size_t i = 0; i < resumed.frames.size(); ++i) {
        EXPECT_EQ(resumed.frames[i].bytes, uninterrupted.frames[i].bytes) << "frame " << i;
        EXPECT_EQ(resumed.frames[i].frameNumber, static_cast<std::int32_t>(i));
    }
}

TEST_F(Resume, AFrameTheHostSkipsRightAfterThoseKeptRepeatsTheLastKept) {
    Interrupt();
    _host->Video().ScriptResult(_host->Video().Requests().size(), host_api::kResultFrameSkipped);
    const ScopedVariable resume("VANTREL_DCP_RESUME", "1");
    ASSERT_EQ(Export(true, true, 0, _end), host_api::kResultOk);
    const TrackRecord& track = *_recording.pictureTracks.back();
    ASSERT_EQ(track.frames.size(), 8u);
    EXPECT_EQ(track.frames[3].bytes, track.frames[2].bytes);
}

struct OtherSetting {
    const char* name;
    std::function<void(Resume&)> change;
    const char* named;  // in the refusal
};

class ResumeRefusal : public Resume, public ::testing::WithParamInterface<OtherSetting> {};

TEST_P(ResumeRefusal, NamesTheSettingAndLeavesTheInterruptedExportAsItWas) {
    const OtherSetting& c = GetParam();
    Interrupt();
    const std::string journalBefore = ReadJournal();
    const std::size_t tracks = _recording.pictureTracks.size();
    const std::size_t requests = _host->Video().Requests().size();
    c.change(*this);

    const ScopedVariable resume("VANTREL_DCP_RESUME", "1");
    ::testing::internal::CaptureStderr();
    const host_api::HostResult result = Export(true, true, 0, _end);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, host_api::kResultExportFailed);
    EXPECT_THAT(said, HasSubstr("cannot resume the interrupted export in "));
    EXPECT_THAT(said, HasSubstr(c.named));
    EXPECT_EQ(ReadJournal(), journalBefore);
    EXPECT_EQ(_recording.pictureTracks.size(), tracks) << "no track file was touched";
    EXPECT_EQ(_host->Video().Requests().size(), requests);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ResumeRefusal,
    ::testing::Values(
        OtherSetting{"Quality",
                     [](Resume& r) { r._quality = std::make_unique<ScopedVariable>("VANTREL_DCP_QUALITY", "60"); },
                     "its quality (VANTREL_DCP_QUALITY) was 54, this export's is 60"},
        OtherSetting{"Container", [](Resume& r) { r.SetSettings(2048, 858, 24, host_api::kChannelTypeStereo); },
                     "picture size (YMOXVideoWidth x YMOXVideoHeight) was 1998x1080, this export's is 2048x858"},
        OtherSetting{"Rate", [](Resume& r) { r.SetSettings(1998, 1080, 25, host_api::kChannelTypeStereo); },
                     "frame rate (YMOXVideoFPS) was 24/1, this export's is 25/1"},
        OtherSetting{"Sound", [](Resume& r) { r.SetSettings(1998, 1080, 24, host_api::kChannelType51); },
                     "channel type (YMOXAudioNumChannels) was 2, this export's is 3"},
        OtherSetting{"Range", [](Resume& r) { r._end = 9 * r.F(); }, "range's end (in host ticks) was "},
        OtherSetting{"Standard",
                     [](Resume& r) {
                         r.DefinePackageParams();
                         r._host->Params().SetInt("Standard", 1);
                     },
                     "its standard (Standard) was Interop, this export's is SMPTE"}),
    [](const ::testing::TestParamInfo<OtherSetting>& info) { return std::string(info.param.name); });

TEST_F(Resume, WithNothingToResumeFailsSayingSo) {
    const ScopedVariable resume("VANTREL_DCP_RESUME", "1");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Export(true, true, 0, 8 * F()), host_api::kResultExportFailed);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("holds no interrupted export"));
    EXPECT_TRUE(_recording.pictureTracks.empty());
}

}  // namespace
}  // namespace vantrel::testing
