#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>

#include "ExportFixture.h"
#include "host/TestPattern.h"

namespace vantrel::testing {
namespace {

using ExportJob = ExportFixture;

std::vector<std::int32_t> FrameNumbers(const TrackRecord& track) {
    std::vector<std::int32_t> numbers;
    for (const auto& frame : track.frames) {
        numbers.push_back(frame.frameNumber);
    }
    return numbers;
}

std::vector<host_api::HostTime> RenderTimes(hosting::Host& host) {
    std::vector<host_api::HostTime> times;
    for (const auto& request : host.Video().Requests()) {
        times.push_back(request.time);
    }
    return times;
}

TEST_F(ExportJob, AlignedRangeRendersEveryFrameInOrder) {
    const host_api::HostTime start = 10 * F();
    ASSERT_EQ(Export(true, false, start, start + 5 * F()), host_api::kResultOk);

    EXPECT_EQ(RenderTimes(*_host),
              (std::vector<host_api::HostTime>{start, start + F(), start + 2 * F(), start + 3 * F(), start + 4 * F()}));
    ASSERT_EQ(_recording.pictureTracks.size(), 1u);
    const TrackRecord& track = *_recording.pictureTracks[0];
    EXPECT_EQ(FrameNumbers(track), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(track.finished);
    EXPECT_TRUE(track.destroyed);
    EXPECT_EQ(track.picture.duration, 5u);
    EXPECT_EQ(track.picture.editRateNumerator, 24);
    EXPECT_EQ(track.picture.editRateDenominator, 1);
    EXPECT_FLOAT_EQ(track.picture.aspectRatio, 1998.0f / 1080.0f);

    // The progress bar: (t - start) / D for each frame, the whole bar for video alone.
    EXPECT_THAT(_host->Progress().Fractions(),
                ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));

    EXPECT_EQ(_recording.encoderSettings.width, 1998);
    EXPECT_EQ(_recording.encoderSettings.height, 1080);
    EXPECT_EQ(_recording.encoderSettings.quality, 54);
    EXPECT_EQ(_recording.encoderSettings.bitRate, 250);
    EXPECT_FALSE(_recording.encoderSettings.halveBudget);
    EXPECT_EQ(_recording.encoderSettings.frameRateNumerator, 24);
    EXPECT_EQ(_recording.encoderSettings.frameCount, 5);

    ASSERT_EQ(_recording.packaging.size(), 1u);
    const PackagingRecord& packaging = _recording.packaging[0];
    EXPECT_EQ(packaging.package.title, L"Trailer_2_dcp");
    EXPECT_EQ(packaging.package.directory, (_dir / "Trailer 2.dcp").wstring());
    ASSERT_EQ(packaging.package.pictureTracks.size(), 1u);
    EXPECT_TRUE(packaging.package.soundTracks.empty());
    const auto& [assetId, name] = *packaging.package.pictureTracks.begin();
    EXPECT_EQ(assetId, track.picture.assetId);
    EXPECT_EQ(track.path, packaging.package.directory + L"/" + name);
    EXPECT_TRUE(name.starts_with(L"Trailer_2_dcp_") && name.ends_with(L"_video.mxf"));
    EXPECT_EQ(packaging.picture.duration, 5u);
    EXPECT_EQ(packaging.sound.channelCount, 0) << "video only leaves the sound description zero";
    EXPECT_TRUE(std::filesystem::is_directory(_dir / "Trailer 2.dcp"));
    EXPECT_EQ(_host->Video().LiveRenderers(), 0u);
    EXPECT_EQ(_host->PixelBuffers().Outstanding(), 0u);
}

TEST_F(ExportJob, RangeStartingInsideAFrameStartsAtTheFrameThatHoldsIt) {
    const host_api::HostTime start = 3 * F() + F() / 2;
    const host_api::HostTime end = start + 4 * F();
    ASSERT_EQ(Export(true, false, start, end), host_api::kResultOk);
    // The first frame holds the start; the last ends by the end rounded down to a frame.
    EXPECT_EQ(RenderTimes(*_host), (std::vector<host_api::HostTime>{3 * F(), 4 * F(), 5 * F(), 6 * F()}));
    EXPECT_EQ(_recording.packaging[0].picture.duration, 4u);
    EXPECT_LT(_host->Progress().Fractions().front(), 0.0f);
}

TEST_F(ExportJob, PhasesFollowTheExportFlags) {
    struct Case {
        bool video, audio;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        TearDown();
        SetUp();
        _recording.pictureTracks.clear();
        _recording.soundTracks.clear();
        _recording.packaging.clear();
        const std::string label = std::string(c.video ? "video" : "") + (c.audio ? "audio" : "");
        const std::size_t videoRenderers = _host->Video().Renderers().size();
        const std::size_t audioRenderers = _host->Audio().Renderers().size();
        const std::size_t reports = _host->Progress().Fractions().size();
        ASSERT_EQ(Export(c.video, c.audio, 0, 2 * F()), host_api::kResultOk) << label;
        EXPECT_EQ(_recording.pictureTracks.size(), c.video ? 1u : 0u) << label;
        EXPECT_EQ(_recording.soundTracks.size(), c.audio ? 1u : 0u) << label;
        EXPECT_EQ(_host->Video().Renderers().size() - videoRenderers, c.video ? 1u : 0u) << label;
        EXPECT_EQ(_host->Audio().Renderers().size() - audioRenderers, c.audio ? 1u : 0u) << label;
        ASSERT_EQ(_recording.packaging.size(), 1u) << "packaging always runs: " << label;
        const PackagingRecord& packaging = _recording.packaging[0];
        EXPECT_EQ(packaging.package.pictureTracks.size(), c.video ? 1u : 0u) << label;
        EXPECT_EQ(packaging.package.soundTracks.size(), c.audio ? 1u : 0u) << label;
        EXPECT_EQ(packaging.picture.width, c.video ? 1998 : 0) << label;
        EXPECT_EQ(packaging.sound.channelCount, c.audio ? 2 : 0) << label;
        if (c.video && c.audio) {
            const std::vector<float> fractions(
                _host->Progress().Fractions().begin() + static_cast<std::ptrdiff_t>(reports),
                _host->Progress().Fractions().end());
            EXPECT_THAT(fractions, ::testing::Pointwise(::testing::FloatNear(1e-6f), std::vector<float>{0.0f, 0.45f}))
                << "video fills 0.9 of the bar";
        }
    }
}

TEST_F(ExportJob, PauseAtAnyFrameIsWaitedOutAndChangesNothing) {
    ASSERT_EQ(Export(true, true, 0, 3 * F()), host_api::kResultOk);
    const auto reference = FrameNumbers(*_recording.pictureTracks[0]);
    for (std::size_t pausedAt : {0u, 1u, 2u}) {
        _host->Progress().SchedulePause(_host->Progress().Fractions().size() + pausedAt, std::chrono::milliseconds(30));
        ASSERT_EQ(Export(true, true, 0, 3 * F()), host_api::kResultOk) << pausedAt;
        EXPECT_EQ(FrameNumbers(*_recording.pictureTracks.back()), reference) << pausedAt;
        EXPECT_EQ(_recording.soundTracks.back()->frames.size(), 3u) << pausedAt;
    }
    EXPECT_EQ(_host->Progress().Waits(), 3u);
    EXPECT_GE(_host->Progress().TimeWaited(), std::chrono::milliseconds(80)) << "the pauses were really waited out";
}

TEST_F(ExportJob, CancelAfterTheFirstFrameKeepsOneFrameAndPackages) {
    _host->Progress().ScriptAnswer(0, host_api::kResultCancelled);
    EXPECT_EQ(Export(true, true, 0, 48 * F()), host_api::kResultCancelled);
    ASSERT_EQ(_recording.pictureTracks.size(), 1u);
    EXPECT_EQ(_recording.pictureTracks[0]->frames.size(), 1u);
    EXPECT_TRUE(_recording.pictureTracks[0]->finished);
    EXPECT_TRUE(_recording.soundTracks.empty()) << "no audio pass after a cancel";
    ASSERT_EQ(_recording.packaging.size(), 1u);
    EXPECT_EQ(_recording.packaging[0].picture.duration, 1u) << "the documents state the frames written";
    EXPECT_EQ(RenderTimes(*_host).size(), 1u);
}

TEST_F(ExportJob, ExistingDirectoryIsReused) {
    std::filesystem::create_directories(_dir / "Trailer 2.dcp");
    std::ofstream(_dir / "Trailer 2.dcp" / "notes.txt") << "kept";
    ASSERT_EQ(Export(true, false, 0, F()), host_api::kResultOk);
    EXPECT_TRUE(std::filesystem::exists(_dir / "Trailer 2.dcp" / "notes.txt"));
}

TEST_F(ExportJob, NoUsableOutputPathFailsBeforeAnythingIsWritten) {
    for (const bool emptyPath : {false, true}) {
        if (emptyPath) {
            _host->Output().SetPath(std::u16string());
        } else {
            _host->Output().ClearPath();
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Export(true, true, 0, F()), host_api::kResultExportFailed);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("no output path"), std::string::npos);
    }
    EXPECT_TRUE(_recording.pictureTracks.empty());
    EXPECT_TRUE(_recording.packaging.empty());
    EXPECT_TRUE(std::filesystem::is_empty(_dir));
}

TEST_F(ExportJob, OutputPathsTheFileSystemRefusesFailWithTheirName) {
    std::ofstream(_dir / "taken") << "a file";
    for (const auto& path : {_dir / "taken", _dir / "missing-parent" / "Film"}) {
        _host->Output().SetPath(path.u16string());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Export(true, false, 0, F()), host_api::kResultExportFailed) << path;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(path.string()), std::string::npos) << path;
    }
    EXPECT_TRUE(_recording.packaging.empty());
}

TEST_F(ExportJob, SettingsThePassesCannotUseFailTheExportNamingThem) {
    struct Case {
        const char* what;
        std::function<void(ExportFixture&)> spoil;
        host_api::HostTime start, end;
    };
    const Case cases[] = {
        {"ticks per second", [](ExportFixture& f) { f._host->Clock().SetTicksPerSecond(0); }, 0, 10},
        {"YMOXVideoFPS", [](ExportFixture& f) { f._host->Params().SetTicks("YMOXVideoFPS", 0); }, 0, 10},
        {"YMOXVideoFPS", [](ExportFixture& f) { f._host->Params().SetTicks("YMOXVideoFPS", f.T() + 1); }, 0, 10},
        {"YMOXVideoWidth", [](ExportFixture& f) { f._host->Params().SetInt("YMOXVideoWidth", 0); }, 0, 10},
        {"YMOXVideoHeight", [](ExportFixture& f) { f._host->Params().SetInt("YMOXVideoHeight", 4000); }, 0, 10},
        {"YMOXAudioRatePerSecond",
         [](ExportFixture& f) { f._host->Params().SetDouble("YMOXAudioRatePerSecond", 44100.0); }, 0, 10},
        {"YMOXAudioNumChannels", [](ExportFixture& f) { f._host->Params().SetInt("YMOXAudioNumChannels", 9); }, 0, 10},
        {"before it starts", [](ExportFixture&) {}, 10, 0},
        {"VANTREL_DCP_QUALITY", [](ExportFixture&) { setenv("VANTREL_DCP_QUALITY", "50", 1); }, 0, 10},
        {"VANTREL_DCP_THREADS", [](ExportFixture&) { setenv("VANTREL_DCP_THREADS", "none", 1); }, 0, 10},
    };
    for (const Case& c : cases) {
        unsetenv("VANTREL_DCP_QUALITY");
        unsetenv("VANTREL_DCP_THREADS");
        TearDown();
        SetUp();
        c.spoil(*this);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Export(true, true, c.start, c.end), host_api::kResultExportFailed) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.what), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(_dir / "Trailer 2.dcp")) << c.what;
    }
    unsetenv("VANTREL_DCP_QUALITY");
    unsetenv("VANTREL_DCP_THREADS");
    EXPECT_TRUE(_recording.packaging.empty());
}

TEST_F(ExportJob, EmptyRangeIsAValidEmptyExport) {
    ASSERT_EQ(Export(true, true, 5 * F(), 5 * F()), host_api::kResultOk);
    EXPECT_TRUE(_recording.pictureTracks[0]->frames.empty());
    EXPECT_TRUE(_recording.soundTracks[0]->frames.empty());
    EXPECT_EQ(_recording.packaging.size(), 1u);
}

TEST_F(ExportJob, MissingSuitesReturnOutOfMemoryCode) {
    struct Case {
        const char* suite;
        bool video, audio;
    };
    const Case cases[] = {
        {host_api::kExportParamSuiteName, false, false},  {host_api::kExportFileSuiteName, false, false},
        {host_api::kTimeSuiteName, false, false},         {host_api::kSequenceRenderSuiteName, true, false},
        {host_api::kPixelBufferSuiteName, true, false},   {host_api::kExportProgressSuiteName, true, false},
        {host_api::kSequenceAudioSuiteName, false, true}, {host_api::kAudioSuiteName, false, true},
        {host_api::kMemorySuiteName, false, true},
    };
    for (const Case& c : cases) {
        ReleaseSuites();
        _host->Suites().Withhold(c.suite);
        AcquireSuites();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Export(c.video, c.audio, 0, F()), host_api::kResultOutOfMemory) << c.suite;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.suite), std::string::npos);
        _host->Suites().Withhold(c.suite, false);
    }
    EXPECT_TRUE(_recording.packaging.empty());
}

// A picture whose top half is white and bottom half black.
class HalfWhite : public hosting::FrameSource {
public:
    void Render(host_api::HostTime, host_api::HostTime, std::int32_t width, std::int32_t height, std::uint8_t* topRow,
                std::int64_t rowBytes, hosting::SampleDepth) override {
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = topRow + y * rowBytes;
            std::fill(row, row + width * 4, y < height / 2 ? 255 : 0);
        }
    }
};

TEST_F(ExportJob, FramesReachTheEncoderTopRowFirstAsXyz) {
    _host->Video().SetFrameSource(std::make_unique<HalfWhite>());
    for (const std::int32_t padding : {0, 24}) {
        _host->Video().SetRowPadding(padding);
        _recording.encodedFrames.clear();
        ASSERT_EQ(Export(true, false, 0, F()), host_api::kResultOk);
        ASSERT_EQ(_recording.encodedFrames.size(), 1u);
        EXPECT_EQ(_recording.encodedFrames[0], (std::vector<std::uint16_t>{62018, 63241, 65346, 65535}))
            << "padding " << padding;
    }
}

// A picture of one grey level between two 8-bit steps, opaque, drawn in the depth the host asks for.
class DeepGrey : public hosting::FrameSource {
public:
    static constexpr std::uint16_t kLevel = 32832;  // 128.25 in 8-bit steps

    hosting::SampleDepth Depth() const override { return hosting::SampleDepth::Sixteen; }
    void Render(host_api::HostTime, host_api::HostTime, std::int32_t width, std::int32_t height, std::uint8_t* topRow,
                std::int64_t rowBytes, hosting::SampleDepth depth) override {
        for (std::int32_t y = 0; y < height; ++y) {
            std::uint8_t* row = topRow + y * rowBytes;
            for (std::int32_t x = 0; x < width; ++x) {
                if (depth == hosting::SampleDepth::Sixteen) {
                    const std::uint16_t pixel[4] = {kLevel, kLevel, kLevel, 65535};
                    std::memcpy(row + x * 8, pixel, sizeof pixel);
                } else {
                    const std::uint8_t pixel[4] = {kLevel >> 8, kLevel >> 8, kLevel >> 8, 255};
                    std::memcpy(row + x * 4, pixel, sizeof pixel);
                }
            }
        }
    }
};

TEST_F(ExportJob, DeepPicturesReachTheEncoderInSixteenBitsWhereTheHostOffersThem) {
    _host->Video().SetFrameSource(std::make_unique<DeepGrey>());
    for (const std::int32_t padding : {0, 24, 7}) {
        _host->Video().SetRowPadding(padding);
        _recording.encodedFrames.clear();
        ASSERT_EQ(Export(true, false, 0, F()), host_api::kResultOk);
        ASSERT_EQ(_recording.encodedFrames.size(), 1u);
        // X'Y'Z' of 16-bit grey 32832, computed apart from this code.
        EXPECT_EQ(_recording.encodedFrames[0], (std::vector<std::uint16_t>{34557, 35238, 36411, 65535}))
            << "padding " << padding;
    }
    const hosting::RenderRequest& request = _host->Video().Requests().back();
    EXPECT_EQ(request.pixelFormats,
              (std::vector<std::uint32_t>{host_api::kPixelFormatBgra16, host_api::kPixelFormatBgra8}));
    EXPECT_EQ(request.conformFormat, host_api::kPixelFormatConform);

    // A host of 8 bits alone renders the conform format, which the step reads as it always has: grey 128.
    _host->Video().OfferSixteenBits(false);
    _recording.encodedFrames.clear();
    ASSERT_EQ(Export(true, false, 0, F()), host_api::kResultOk);
    ASSERT_EQ(_recording.encodedFrames.size(), 1u);
    EXPECT_EQ(_recording.encodedFrames[0], (std::vector<std::uint16_t>{34613, 35295, 36470, 65535}));
    EXPECT_EQ(_host->PixelBuffers().Outstanding(), 0u);
}

TEST_F(ExportJob, SkippedFramesRepeatThePreviousCodestream) {
    _host->Video().ScriptResult(0, host_api::kResultFrameSkipped);
    _host->Video().ScriptResult(2, host_api::kResultFrameSkipped);
    _host->Video().ScriptResult(3, host_api::kResultFrameSkipped);
    ASSERT_EQ(Export(true, false, 0, 5 * F()), host_api::kResultOk);
    const TrackRecord& track = *_recording.pictureTracks[0];
    ASSERT_EQ(FrameNumbers(track), (std::vector<std::int32_t>{0, 1, 2, 3, 4})) << "every frame number exists";
    EXPECT_EQ(track.frames[0].bytes, (std::vector<std::uint8_t>{'J', '2', 'K', 0, 0, 0})) << "black first frame";
    EXPECT_NE(track.frames[1].bytes, track.frames[0].bytes);
    EXPECT_EQ(track.frames[2].bytes, track.frames[1].bytes);
    EXPECT_EQ(track.frames[3].bytes, track.frames[1].bytes);
    EXPECT_EQ(_recording.packaging[0].picture.duration, 5u);
}

TEST_F(ExportJob, FramesTheStepCannotReadFailTheExport) {
    struct Case {
        const char* what;
        std::function<void(hosting::SequenceRenderer&)> spoil;
    };
    const Case cases[] = {
        {"0x00000005", [](hosting::SequenceRenderer& v) { v.ScriptResult(1, 5); }},
        {"pixel format", [](hosting::SequenceRenderer& v) { v.SetReportedPixelFormat(0x12345678); }},
        {"rows of 100 bytes", [](hosting::SequenceRenderer& v) { v.SetReportedRowBytes(100); }},
        {"rows of -7992 bytes", [](hosting::SequenceRenderer& v) { v.SetReportedRowBytes(-7992); }},
        {"rows of 7992 bytes for a width of 1998 pixels of 8 bytes",
         [](hosting::SequenceRenderer& v) { v.SetReportedPixelFormat(host_api::kPixelFormatBgra16); }},
        {"rows of 15985 bytes for a width of 1998 pixels of 8 bytes",
         [](hosting::SequenceRenderer& v) {
             v.SetFrameSource(std::make_unique<DeepGrey>());
             v.SetReportedRowBytes(15985);
         }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.spoil(_host->Video());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Export(true, false, 0, 3 * F()), host_api::kResultExportFailed) << c.what;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.what), std::string::npos) << said;
        EXPECT_EQ(_host->PixelBuffers().Outstanding(), 0u) << "every pixel buffer is disposed: " << c.what;
        EXPECT_EQ(_host->Video().LiveRenderers(), 0u) << c.what;
    }
}

TEST_F(ExportJob, ParallelEncodingWritesFramesInOrder) {
    _components.concurrency = 4;
    ASSERT_EQ(Export(true, false, 0, 12 * F()), host_api::kResultOk);
    EXPECT_EQ(FrameNumbers(*_recording.pictureTracks[0]),
              (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(_recording.encoders, 2);  // fewer frames in flight than threads: each frame uses them all

    _host->Progress().ScriptAnswer(17, host_api::kResultCancelled);
    ASSERT_EQ(Export(true, false, 0, 12 * F()), host_api::kResultCancelled);
    EXPECT_EQ(_recording.pictureTracks[1]->frames.size(), 6u) << "every frame up to the cancel is written";
}

TEST_F(ExportJob, TicksPerSecondNotDivisibleByTheRate) {
    _host->Clock().SetTicksPerSecond(1001);
    SetSettings(1998, 1080, 24, host_api::kChannelTypeStereo);  // F = 41, 24.41... frames per second
    ASSERT_EQ(Export(true, false, 0, 1001), host_api::kResultOk);
    EXPECT_EQ(_recording.packaging[0].picture.editRateNumerator, 1001);
    EXPECT_EQ(_recording.packaging[0].picture.editRateDenominator, 41);
    EXPECT_EQ(_recording.pictureTracks[0]->frames.size(), 24u);
}

}  // namespace
}  // namespace vantrel::testing
