/*
 * Checks the 24-bit sample conversion on its own, then the host's audio path as an exporter
 * reaches it. The fixture owns a host and takes the sequence-audio and audio suites from it. A
 * test makes a renderer at a start time in ticks, pulls float blocks from it and compares them
 * with the tone source, which gives the expected value for a channel and an absolute sample index.
 * The renderer keeps its read position between calls, so the order and size of the reads matter.
 * Scripted answers are keyed by a call index that starts at zero.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "SuiteAccess.h"
#include "host/HostError.h"
#include "host/Pcm24.h"
#include "host/ToneSource.h"

namespace vantrel::hosting {
namespace {

using testing::AcquireSuite;

constexpr host_api::ExporterId kExporter = 1;
// One second in the default clock's ticks, so kT * 3 / 2 is 1.5 s and kT / 24 is one frame at 24
// fps.
constexpr host_api::HostTime kT = HostClock::kDefaultTicksPerSecond;

// Full scale is 8388607 on both sides, so -1.0 gives -8388607 and not the lowest 24-bit value.
// Input beyond the range, infinities included, clips to these limits, and NaN becomes silence.
TEST(Pcm24Test, ClipsScalesAndRoundsToNearest) {
    const struct {
        float sample;
        std::int32_t expected;
    } cases[] = {
        {0.0F, 0},
        {1.0F, 8388607},
        {-1.0F, -8388607},
        {1.5F, 8388607},
        {-7.0F, -8388607},
        {std::numeric_limits<float>::infinity(), 8388607},
        {-std::numeric_limits<float>::infinity(), -8388607},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.5F, 4194304},  // 4194303.5 rounds away from zero
        {-0.5F, -4194304},
        {0.25F, 2097152},  // 2097151.75
        {1e-7F, 1},        // 0.839
        {-5e-8F, 0},       // -0.419
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pcm24FromFloat(c.sample), c.expected) << c.sample;
    }
}

TEST(Pcm24Test, InterleavesFrameByFrameLeastSignificantByteFirst) {
    const float left[] = {1.0F, -1.0F};
    const float right[] = {0.5F, -0.5F};
    const float* channels[] = {left, right};
    // Two frames of two channels at three bytes each make 12. The 0xAA fill makes a byte that was
    // never written show up in the comparison.
    std::vector<std::uint8_t> bytes(12, 0xAA);
    InterleavePcm24(channels, 2, 2, bytes.data());
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{
                         0xFF, 0xFF, 0x7F,  // frame 0 left: 8388607
                         0x00, 0x00, 0x40,  // frame 0 right: 4194304
                         0x01, 0x00, 0x80,  // frame 1 left: -8388607
                         0x00, 0x00, 0xC0,  // frame 1 right: -4194304
                     }));
}

class AudioTest : public ::testing::Test {
protected:
    // Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function with a result cannot do. After a failure the caller gets whatever id the call left,
    // 0 if it wrote none.
    host_api::RendererId Make(host_api::HostTime start, std::int32_t channelType) {
        host_api::RendererId renderer = 0;
        EXPECT_EQ(_sequence.makeAudioRenderer(kExporter, start, channelType, host_api::kAudioSampleTypeFloat32,
                                              48000.0F, &renderer),
                  host_api::kResultOk);
        return renderer;
    }

    // The renderer's next `frames` sample frames, channel after channel.
    std::vector<std::vector<float>> Get(host_api::RendererId renderer, std::int32_t frames, std::int32_t channelCount,
                                        host_api::HostResult expected = host_api::kResultOk) {
        // Zero-filled, so samples the call does not deliver read as 0.
        std::vector<std::vector<float>> samples(static_cast<std::size_t>(channelCount),
                                                std::vector<float>(static_cast<std::size_t>(frames)));
        std::vector<float*> channels;
        for (auto& channel : samples) {
            channels.push_back(channel.data());
        }
        // The result is compared with what the caller expects, and the buffers are returned in
        // either case. That lets a test look at samples that came with an error code.
        EXPECT_EQ(_sequence.getAudio(renderer, frames, channels.data(), 0), expected);
        return samples;
    }

    // Must be declared before the two suite references, since members are initialised in
    // declaration order and both are acquired from this host.
    Host _host;
    const host_api::SequenceAudioSuite& _sequence =
        AcquireSuite<host_api::SequenceAudioSuite>(_host, host_api::kSequenceAudioSuiteName, 1);
    const host_api::AudioSuite& _audio = AcquireSuite<host_api::AudioSuite>(_host, host_api::kAudioSuiteName, 1);
};

// 1.5 s at 48000 Hz is sample 72000. The first read covers 72000 to 72999, the second 73000 to
// 73006, and the position ends at 73007.
TEST_F(AudioTest, ContinuesFromTheStartTimeAcrossCalls) {
    const host_api::RendererId renderer = Make(kT * 3 / 2, host_api::kChannelTypeStereo);
    EXPECT_EQ(_host.Audio().Renderers()[0].firstSample, 72000);
    const auto first = Get(renderer, 1000, 2);
    const auto second = Get(renderer, 7, 2);
    for (std::int32_t c = 0; c < 2; ++c) {
        EXPECT_EQ(first[c][0], ToneSource::Sample(c, 72000));
        EXPECT_EQ(first[c][999], ToneSource::Sample(c, 72999));
        for (std::int32_t i = 0; i < 7; ++i) {
            EXPECT_EQ(second[c][i], ToneSource::Sample(c, 73000 + i));
        }
    }
    EXPECT_EQ(_host.Audio().Renderers()[0].nextSample, 73007);
}

TEST_F(AudioTest, ConvertsStartTimesThatAreNotWholeSamplesDownward) {
    // With this clock a sample lasts about 20833.3 ticks, so start times rarely fall on a sample
    // boundary.
    _host.Clock().SetTicksPerSecond(1000000007);
    // 1.5 s and a bit: 72000 samples and some of the next.
    Make(1500000011 + 10000, host_api::kChannelTypeMono);
    EXPECT_EQ(_host.Audio().Renderers()[0].firstSample, 72000);
    // One tick before zero is a tiny fraction of a sample. Rounding down gives -1, where
    // truncation toward zero would give 0.
    Make(-1, host_api::kChannelTypeMono);
    EXPECT_EQ(_host.Audio().Renderers()[1].firstSample, -1);
}

TEST_F(AudioTest, ChannelsCarryTheirOwnTonesInTheHostsOrder) {
    const host_api::RendererId renderer = Make(0, host_api::kChannelType51);
    const auto samples = Get(renderer, 48000, 6);
    for (std::int32_t c = 0; c < 6; ++c) {
        // Count the rising zero crossings over one second: the channel's frequency.
        std::int32_t crossings = 0;
        for (std::size_t i = 1; i < samples[c].size(); ++i) {
            // A crossing needs a negative sample before it, so a tone that starts at zero does not
            // count its first rise. The tolerance of 1 below absorbs that.
            crossings += samples[c][i - 1] < 0.0F && samples[c][i] >= 0.0F ? 1 : 0;
        }
        EXPECT_NEAR(crossings, ToneSource::Frequency(c), 1) << c;
    }
    EXPECT_EQ(ToneSource::Frequency(0), 300);
    EXPECT_EQ(ToneSource::Frequency(5), 1300);
}

TEST_F(AudioTest, TheSuiteConversionGivesTheExpectedBytes) {
    // A start of one second is sample 48000, the first argument of ExpectedPcm24 below. It is also
    // 300 whole periods of the 300 Hz tone, so that channel begins again at phase zero.
    const host_api::RendererId renderer = Make(kT, host_api::kChannelTypeStereo);
    auto samples = Get(renderer, 2000, 2);
    float* channels[] = {samples[0].data(), samples[1].data()};
    std::vector<std::uint8_t> bytes(2000 * 2 * 3);
    ASSERT_EQ(_audio.convertFloatToInterleaved24(channels, bytes.data(), 2, 2000), host_api::kResultOk);
    EXPECT_EQ(bytes, ToneSource::ExpectedPcm24(48000, 2000, 2));
    // Sample 0 of a sine is 0; sample 1 of the 300 Hz channel is 0.5 sin(2π/160).
    EXPECT_EQ(bytes[0], 0);
    // A stereo frame takes six bytes, so bytes 6 to 8 hold the left sample of frame 1. The value
    // is small and positive, roughly 164,700, so no sign extension is needed.
    const std::int32_t second = bytes[6] | bytes[7] << 8 | bytes[8] << 16;
    // Narrowed to float first because the samples are floats. Scaling the unrounded double could
    // round to a different integer.
    const auto tone = static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 / 160.0));
    EXPECT_EQ(second, std::lround(static_cast<double>(tone) * 8388607.0));
}

TEST_F(AudioTest, LargestBlockIsOneFrameRoundedUpUnlessSetOrScripted) {
    const host_api::RendererId renderer = Make(0, host_api::kChannelTypeStereo);
    std::int32_t frames = 0;
    ASSERT_EQ(_sequence.getMaxBlockSize(renderer, kT / 24, &frames), host_api::kResultOk);
    EXPECT_EQ(frames, 2000);
    ASSERT_EQ(_sequence.getMaxBlockSize(renderer, kT / 25, &frames), host_api::kResultOk);
    EXPECT_EQ(frames, 1920);
    ASSERT_EQ(_sequence.getMaxBlockSize(renderer, kT * 1001 / 30000, &frames), host_api::kResultOk);
    EXPECT_EQ(frames, 1602);  // 1601.6

    // Calls are counted from zero and three were made above, so the loop makes calls 3 to 6. Calls
    // 4 and 5 get their scripted answers, even the 0, and calls 3 and 6 get the fixed size of 512.
    _host.Audio().ScriptMaxBlockSize(4, 0);
    _host.Audio().ScriptMaxBlockSize(5, 3);
    _host.Audio().SetMaxBlockSize(512);
    std::vector<std::int32_t> answers;
    for (int call = 3; call < 7; ++call) {
        ASSERT_EQ(_sequence.getMaxBlockSize(renderer, kT / 24, &frames), host_api::kResultOk);
        answers.push_back(frames);
    }
    EXPECT_EQ(answers, (std::vector<std::int32_t>{512, 0, 3, 512}));
}

// The two scripts act differently: a scripted getAudio result comes with real samples, while a
// scripted conversion result leaves the output bytes untouched.
TEST_F(AudioTest, ScriptedResultsStillDeliverOrWriteNothing) {
    const host_api::RendererId renderer = Make(0, host_api::kChannelTypeMono);
    _host.Audio().ScriptGetAudioResult(0, 0x77);
    _host.Audio().ScriptConvertResult(0, 0x88);
    auto samples = Get(renderer, 10, 1, 0x77);
    // Sample 1 is checked because sample 0 of the tone is 0, which the zero-filled buffer would
    // match without any delivery.
    EXPECT_EQ(samples[0][1], ToneSource::Sample(0, 1));
    float* channels[] = {samples[0].data()};
    std::vector<std::uint8_t> bytes(30, 0xAA);
    EXPECT_EQ(_audio.convertFloatToInterleaved24(channels, bytes.data(), 1, 10), 0x88);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(30, 0xAA));
    // The script covered call 0, so the second conversion succeeds.
    EXPECT_EQ(_audio.convertFloatToInterleaved24(channels, bytes.data(), 1, 10), host_api::kResultOk);
}

TEST_F(AudioTest, RefusesRenderersItCannotServeAndTracksReleases) {
    host_api::RendererId renderer = 0;
    EXPECT_EQ(_sequence.makeAudioRenderer(kExporter, 0, 4, host_api::kAudioSampleTypeFloat32, 48000.0F, &renderer),
              kResultHostError);
    EXPECT_EQ(_sequence.makeAudioRenderer(kExporter, 0, 2, 5, 48000.0F, &renderer), kResultHostError);
    EXPECT_EQ(_sequence.makeAudioRenderer(kExporter, 0, 2, host_api::kAudioSampleTypeFloat32, 44100.0F, &renderer),
              kResultHostError);
    renderer = Make(0, host_api::kChannelTypeStereo);
    const AudioRendererRecord& record = _host.Audio().Renderers().back();
    EXPECT_EQ(record.channelType, host_api::kChannelTypeStereo);
    EXPECT_EQ(record.sampleType, host_api::kAudioSampleTypeFloat32);
    EXPECT_EQ(record.sampleRate, 48000.0F);
    // The three refused requests added nothing to the live count.
    EXPECT_EQ(_host.Audio().LiveRenderers(), 1U);
    EXPECT_EQ(_sequence.releaseAudioRenderer(kExporter, renderer), host_api::kResultOk);
    // An id can be released once. After that a second release, a read and a block size query are
    // all refused.
    EXPECT_EQ(_sequence.releaseAudioRenderer(kExporter, renderer), kResultHostError);
    EXPECT_EQ(_host.Audio().LiveRenderers(), 0U);
    Get(renderer, 1, 2, kResultHostError);
    std::int32_t frames = 0;
    EXPECT_EQ(_sequence.getMaxBlockSize(renderer, kT / 24, &frames), kResultHostError);
}

}  // namespace
}  // namespace vantrel::hosting
