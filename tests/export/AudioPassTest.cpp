#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "host/ToneSource.h"

namespace vantrel::testing {
namespace {

using AudioPass = ExportFixture;

std::vector<std::uint8_t> Concatenated(const TrackRecord& track) {
    std::vector<std::uint8_t> bytes;
    for (const auto& frame : track.frames) {
        bytes.insert(bytes.end(), frame.bytes.begin(), frame.bytes.end());
    }
    return bytes;
}

TEST_F(AudioPass, StereoTenSecondsAt24MakesWholeFrames) {
    ASSERT_EQ(Export(false, true, 0, 10 * T()), host_api::kResultOk);
    ASSERT_EQ(_recording.soundTracks.size(), 1u);
    const TrackRecord& track = *_recording.soundTracks[0];
    ASSERT_EQ(track.frames.size(), 240u);
    for (const auto& frame : track.frames) {
        ASSERT_EQ(frame.bytes.size(), 12000u);
    }
    EXPECT_TRUE(track.finished);
    EXPECT_EQ(track.sound.editRateNumerator, 24);
    EXPECT_EQ(track.sound.editRateDenominator, 1);
    EXPECT_EQ(track.sound.sampleRateNumerator, 48000);
    EXPECT_EQ(track.sound.sampleRateDenominator, 1);
    EXPECT_EQ(track.sound.channelCount, 2);
    EXPECT_EQ(track.sound.blockAlign, 6);
    EXPECT_EQ(track.sound.bitsPerSample, 24);
    EXPECT_EQ(track.sound.duration, 240);
    EXPECT_EQ(_recording.packaging[0].sound.duration, 240);
    EXPECT_EQ(Concatenated(track), hosting::ToneSource::ExpectedPcm24(0, 480000, 2));
    EXPECT_EQ(_host->Memory().OutstandingBlocks(), 0u);
    EXPECT_EQ(_host->Audio().LiveRenderers(), 0u);
}

TEST_F(AudioPass, FiveOneAt25StartingLater) {
    SetSettings(1998, 1080, 25, host_api::kChannelType51);
    const host_api::HostTime start = 2 * T();
    ASSERT_EQ(Export(false, true, start, start + T()), host_api::kResultOk);
    const TrackRecord& track = *_recording.soundTracks[0];
    ASSERT_EQ(track.frames.size(), 25u);
    EXPECT_EQ(track.frames[0].bytes.size(), 34560u);
    EXPECT_EQ(track.sound.blockAlign, 18);
    EXPECT_EQ(Concatenated(track), hosting::ToneSource::ExpectedPcm24(96000, 48000, 6));
}

TEST_F(AudioPass, RangeNotAWholeNumberOfFramesEndsWithAShorterFrame) {
    ASSERT_EQ(Export(false, true, 0, 2 * F() + T() / 48000 * 500), host_api::kResultOk);
    const TrackRecord& track = *_recording.soundTracks[0];
    ASSERT_EQ(track.frames.size(), 3u);
    EXPECT_EQ(track.frames[0].bytes.size(), 12000u);
    EXPECT_EQ(track.frames[1].bytes.size(), 12000u);
    EXPECT_EQ(track.frames[2].bytes.size(), 3000u);
}

TEST_F(AudioPass, NoSamplesGiveASoundFileWithNoFrames) {
    ASSERT_EQ(Export(false, true, 0, T() / 48000 - 1), host_api::kResultOk);
    ASSERT_EQ(_recording.soundTracks.size(), 1u);
    EXPECT_TRUE(_recording.soundTracks[0]->frames.empty());
    EXPECT_TRUE(_recording.soundTracks[0]->finished);
}

TEST_F(AudioPass, SmallHostBlocksStillFillWholeFrames) {
    _host->Audio().SetMaxBlockSize(700);
    ASSERT_EQ(Export(false, true, 0, 3 * F()), host_api::kResultOk);
    const TrackRecord& track = *_recording.soundTracks[0];
    ASSERT_EQ(track.frames.size(), 3u);
    EXPECT_EQ(track.frames[2].bytes.size(), 12000u);
    EXPECT_EQ(Concatenated(track), hosting::ToneSource::ExpectedPcm24(0, 6000, 2));
}

TEST_F(AudioPass, HostFailuresAreReported) {
    _host->Audio().SetMaxBlockSize(0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Export(false, true, 0, F()), host_api::kResultExportFailed);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("blocks of 0"), std::string::npos);

    _host->Audio().SetMaxBlockSize(std::nullopt);
    _host->Memory().SetFailAllocations(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Export(false, true, 0, F()), host_api::kResultExportFailed);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("allocate"), std::string::npos);
    _host->Memory().SetFailAllocations(false);
    EXPECT_EQ(_host->Memory().OutstandingBlocks(), 0u);
    EXPECT_EQ(_host->Audio().LiveRenderers(), 0u);
}

TEST_F(AudioPass, AFailedConversionEndsThePassWithItsResult) {
    _host->Audio().ScriptConvertResult(2, 42);
    EXPECT_EQ(Export(false, true, 0, 5 * F()), 42);
    EXPECT_EQ(_recording.soundTracks[0]->frames.size(), 2u) << "the frames before stay";
    ASSERT_EQ(_recording.packaging.size(), 1u);
    EXPECT_EQ(_recording.packaging[0].sound.duration, 2);
}

}  // namespace
}  // namespace vantrel::testing
