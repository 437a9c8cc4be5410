/*
 * Checks the plug-in's two answers about its current settings: the summary texts and the output
 * settings record. Neither needs an export. A test builds the parameters, changes some of them in
 * the host and asks again, which shows that the answers follow the values held by the host at that
 * moment. When a suite they depend on is withheld, both still return 0 and leave the outputs as
 * they were, so the result alone does not tell whether anything was written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "PluginFixture.h"

namespace vantrel::plugin::testing {
namespace {

// Ticks in one second of the default host clock; dividing by a frame rate gives the frame duration
// that YMOXVideoFPS holds.
constexpr host_api::HostTime kTicks = hosting::HostClock::kDefaultTicksPerSecond;

// A host language and a channel type, with the three texts expected for them at 25 fps.
struct SummaryCase {
    const char* language;
    std::int32_t channelType;
    std::u16string video;
    std::u16string audio;
    std::u16string bitrate;
};

class ParamSummaryTest : public PluginTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(ParamSummaryTest, DescribesTheSettings) {
    // The host has its language before BuildParams runs, so the plug-in already meets it while the
    // parameters are being built.
    _host.SetLanguage(GetParam().language);
    BuildParams();
    _host.Params().SetTicks("YMOXVideoFPS", kTicks / 25);
    _host.Params().SetInt("YMOXAudioNumChannels", GetParam().channelType);
    const hosting::SummaryAnswer summary = _session.GetParamSummary();
    EXPECT_EQ(summary.result, 0);
    EXPECT_EQ(summary.video, GetParam().video);
    EXPECT_EQ(summary.audio, GetParam().audio);
    EXPECT_EQ(summary.bitrate, GetParam().bitrate);
}

// Channel type 1 has no layout name here, yet the call still succeeds and says so in the text. In
// the other languages the units and words change, while 2K, Interop and 5.1 stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Languages, ParamSummaryTest,
    ::testing::Values(SummaryCase{"en_US", 2, u"2048x1080 (1.0), 25.0 fps, Progressive, 2K, Interop",
                                  u"48000 Hz, Stereo", u"Target 250 Mbps"},
                      SummaryCase{"en_US", 3, u"2048x1080 (1.0), 25.0 fps, Progressive, 2K, Interop", u"48000 Hz, 5.1",
                                  u"Target 250 Mbps"},
                      SummaryCase{"en_US", 1, u"2048x1080 (1.0), 25.0 fps, Progressive, 2K, Interop",
                                  u"48000 Hz, Unknown channel type", u"Target 250 Mbps"},
                      SummaryCase{"ru_RU", 2, u"2048x1080 (1.0), 25.0 fps, Прогрессивная развертка, 2K, Interop",
                                  u"48000 Гц, Стерео", u"Заданная 250 Мбит/с"},
                      SummaryCase{"ru_RU", 3, u"2048x1080 (1.0), 25.0 fps, Прогрессивная развертка, 2K, Interop",
                                  u"48000 Гц, 5.1", u"Заданная 250 Мбит/с"},
                      SummaryCase{"de_DE", 2, u"2048x1080 (1.0), 25.0 fps, Progressiv, 2K, Interop",
                                  u"48000 Hz, Stereo", u"Ziel 250 MBit/s"}));

class SummaryDetailTest : public PluginTest {};

TEST_F(SummaryDetailTest, PixelAspectAlwaysReadsOne) {
    BuildParams();
    // A 10:11 aspect is stored and the text still reads 1.0. The new width does appear, so the
    // parameters are being read and the aspect alone has no effect.
    _host.Params().SetPair("YMOXVideoAspect", 10, 11);
    _host.Params().SetInt("YMOXVideoWidth", 1998);
    EXPECT_EQ(_session.GetParamSummary().video, u"1998x1080 (1.0), 24.0 fps, Progressive, 2K, Interop");
}

TEST_F(SummaryDetailTest, FrameRateIsWorkedOutInSinglePrecision) {
    BuildParams();
    // 1001 ticks per frame at 24000 ticks per second: 23.976..., shown with one decimal.
    _host.Clock().SetTicksPerSecond(24000);
    _host.Params().SetTicks("YMOXVideoFPS", 1001);
    EXPECT_EQ(_session.GetParamSummary().video, u"2048x1080 (1.0), 24.0 fps, Progressive, 2K, Interop");
    // 24000 / 2000 is exactly 12, a case where rounding plays no part.
    _host.Params().SetTicks("YMOXVideoFPS", 2000);
    EXPECT_EQ(_session.GetParamSummary().video, u"2048x1080 (1.0), 12.0 fps, Progressive, 2K, Interop");
}

TEST_F(SummaryDetailTest, SaysTheStandardAndTheResolution) {
    BuildParams();
    // No ParamChanged follows, and the summary says SMPTE all the same: it goes by the stored
    // value, not by the notice.
    _host.Params().SetInt("Standard", 1);
    _host.Params().SetTicks("YMOXVideoFPS", kTicks / 48);
    _host.Params().SetInt("YMOXAudioNumChannels", host_api::kChannelType71);
    EXPECT_EQ(_session.GetParamSummary().video, u"2048x1080 (1.0), 48.0 fps, Progressive, 2K, SMPTE");
    EXPECT_EQ(_session.GetParamSummary().audio, u"48000 Hz, 7.1");
    _host.Params().SetInt("Resolution", 4);
    _host.Params().SetPair("Container", 1998, 1080);
    // Only the resolution is reported as changed, but the container set just before is taken up
    // too: 1998x1080 doubles to 3996x2160 at 4K. The 48 fps from above reads 24.0 afterwards, so
    // handling this change also resets the rate.
    ASSERT_TRUE(_session.ParamChanged("Resolution").rebuildAll);
    EXPECT_EQ(_session.GetParamSummary().video, u"3996x2160 (1.0), 24.0 fps, Progressive, 4K, SMPTE");
}

TEST_F(SummaryDetailTest, NamesTheSubtitlesAndTheirLanguage) {
    BuildParams();
    // Turns text into the raw bytes of a private data parameter. The length comes from the
    // string_view, so no terminating zero is stored.
    const auto bytes = [](std::string_view text) {
        std::vector<std::byte> out;
        for (const char c : text) {
            out.push_back(static_cast<std::byte>(c));
        }
        return out;
    };
    _host.Params().SetPrivateDataBytes("SubtitleFile", bytes("/films/fr.srt"));
    _host.Params().SetPrivateDataBytes("SubtitleLanguage", bytes("pt-BR"));
    // The language code is shown, the file path is not.
    EXPECT_EQ(_session.GetParamSummary().video,
              u"2048x1080 (1.0), 24.0 fps, Progressive, 2K, Interop, Subtitles pt-BR");
}

// A host language and the whole video text expected with SMPTE, encryption and French subtitles
// switched on.
struct EncryptedCase {
    const char* language;
    std::u16string video;
};

class EncryptedSummaryTest : public PluginTest, public ::testing::WithParamInterface<EncryptedCase> {};

// After the standard, before the subtitles.
TEST_P(EncryptedSummaryTest, SaysHowThePackageIsEncrypted) {
    _host.SetLanguage(GetParam().language);
    BuildParams();
    // The standard is switched to SMPTE and reported before encryption is turned on.
    _host.Params().SetInt("Standard", 1);
    ASSERT_TRUE(_session.ParamChanged("Standard").rebuildAll);
    _host.Params().SetInt("Encrypt", 1);
    ASSERT_EQ(_session.ParamChanged("Encrypt").result, 0);
    // A single byte is enough of a file name for the subtitles to be mentioned.
    _host.Params().SetPrivateDataBytes("SubtitleFile", {std::byte{'a'}});
    _host.Params().SetPrivateDataBytes("SubtitleLanguage", {std::byte{'f'}, std::byte{'r'}});
    EXPECT_EQ(_session.GetParamSummary().video, GetParam().video);
}

// The Chinese sentence about encryption has full-width punctuation of its own, but the pieces of
// the summary are still joined by an ASCII comma and a space.
INSTANTIATE_TEST_SUITE_P(
    Languages, EncryptedSummaryTest,
    ::testing::Values(EncryptedCase{"en_US",
                                    u"2048x1080 (1.0), 24.0 fps, Progressive, 2K, SMPTE, Encrypted: AES-128, "
                                    u"signed; keys in a DKDM beside the package, Subtitles fr"},
                      EncryptedCase{"de_DE",
                                    u"2048x1080 (1.0), 24.0 fps, Progressiv, 2K, SMPTE, Verschlüsselt: "
                                    u"AES-128, signiert; Schlüssel in einem DKDM neben dem Paket, Untertitel fr"},
                      EncryptedCase{"zh_CN",
                                    u"2048x1080 (1.0), 24.0 fps, 逐行, 2K, SMPTE, 已加密：AES-128，已签名；"
                                    u"密钥在包旁的 DKDM 中, 字幕 fr"}));

TEST_F(SummaryDetailTest, TheBitRateParameterIsNotRead) {
    BuildParams();
    // Half of the stated target, so a summary that read this parameter would say 125.
    _host.Params().SetDouble("YMOXVideoTargetBitrate", 125.0);
    EXPECT_EQ(_session.GetParamSummary().bitrate, u"Target 250 Mbps");
}

TEST_F(SummaryDetailTest, AnOddRateIsCutToItsPiece) {
    BuildParams();
    // An ordinary rate such as "48000 Hz, " takes 10 units and fits. Here the digits alone fill
    // all 19, so the unit and the separator are lost and "Stereo" follows directly.
    _host.Params().SetDouble("YMOXAudioRatePerSecond", 1e30);
    // "1000000000000000019884624838656 Hz, " cut to 19 units, then the layout.
    EXPECT_EQ(_session.GetParamSummary().audio, u"1000000000000000019Stereo");
}

TEST_F(SummaryDetailTest, NothingIsWrittenWithoutTheParameterOrTimeSuite) {
    // The suites are withheld one at a time, each with a fresh host and session, so the lack of
    // either one alone must be enough to leave all three texts empty.
    for (const char* suite : {"Tessaline Export Param Suite", "Corvanta Time Suite"}) {
        SCOPED_TRACE(suite);
        hosting::Host host;
        hosting::ExporterSession session(&xSDKExport, host);
        // Withheld before BeginInstance, so the instance never has the suite at any point of its
        // life.
        host.Suites().Withhold(suite);
        ASSERT_EQ(session.BeginInstance(), 0);
        ASSERT_EQ(session.GenerateDefaultParams(), 0);
        const hosting::SummaryAnswer summary = session.GetParamSummary();
        EXPECT_EQ(summary.result, 0);
        EXPECT_TRUE(summary.video.empty());
        EXPECT_TRUE(summary.audio.empty());
        EXPECT_TRUE(summary.bitrate.empty());
    }
}

// Starts each test from the default parameters at 25 fps. The answer's record is filled with 0xFF
// bytes before the call, so a field nobody wrote reads -1 when signed and the largest value when
// unsigned.
class OutputSettingsTest : public PluginTest {
protected:
    void SetUp() override {
        BuildParams();
        _host.Params().SetTicks("YMOXVideoFPS", kTicks / 25);
    }

    // Looks at the bytes because a double made of 0xFF bytes is a NaN, which equals nothing,
    // itself included; a comparison by value could not detect the fill.
    static bool Untouched(const void* field, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(field);
        for (std::size_t index = 0; index < size; ++index) {
            if (bytes[index] != 0xFF) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(OutputSettingsTest, StereoPictureAndSound) {
    const hosting::OutputSettingsAnswer answer = _session.QueryOutputSettings(true, true);
    const host_api::OutputSettingsRecord& record = answer.record;
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(record.width, 2048);
    EXPECT_EQ(record.height, 1080);
    const host_api::HostTime duration = record.frameDuration;  // packed fields are copied before comparing
    EXPECT_EQ(duration, kTicks / 25);
    EXPECT_EQ(record.pixelAspectNumerator, 1);
    EXPECT_EQ(record.pixelAspectDenominator, 1);
    EXPECT_EQ(record.fieldType, 0);
    const double rate = record.audioSampleRate;
    EXPECT_EQ(rate, 48000.0);
    EXPECT_EQ(record.audioSampleType, 6);
    EXPECT_EQ(record.audioChannelType, 2);
    // (221184000 + 384000) bytes per second as kilobits.
    EXPECT_EQ(record.dataRateKbps, 1772544u);
}

TEST_F(OutputSettingsTest, FiveOneSound) {
    _host.Params().SetInt("YMOXAudioNumChannels", 3);
    const hosting::OutputSettingsAnswer answer = _session.QueryOutputSettings(true, true);
    EXPECT_EQ(answer.record.audioChannelType, 3);
    // Six channels make 1152000 bytes of sound: (221184000 + 1152000) x 8 / 1000.
    EXPECT_EQ(answer.record.dataRateKbps, 1778688u);
}

TEST_F(OutputSettingsTest, SevenOneSoundCountsEightChannels) {
    _host.Params().SetInt("YMOXAudioNumChannels", host_api::kChannelType71);
    const hosting::OutputSettingsAnswer answer = _session.QueryOutputSettings(true, true);
    EXPECT_EQ(answer.record.audioChannelType, host_api::kChannelType71);
    // (221184000 + 8 x 192000) bytes per second as kilobits.
    EXPECT_EQ(answer.record.dataRateKbps, 1781760u);
}

TEST_F(OutputSettingsTest, VideoOnlyWritesOnlyThePictureOutputs) {
    const hosting::OutputSettingsAnswer answer = _session.QueryOutputSettings(true, false);
    const host_api::OutputSettingsRecord& record = answer.record;
    EXPECT_EQ(record.width, 2048);
    EXPECT_EQ(record.fieldType, 0);
    // Copied out of the packed record first, since Untouched needs the address of an ordinary
    // double; the copy keeps the fill bytes.
    const double rate = record.audioSampleRate;
    const std::int32_t sampleType = record.audioSampleType;
    const std::int32_t channelType = record.audioChannelType;
    EXPECT_TRUE(Untouched(&rate, sizeof rate));
    EXPECT_EQ(sampleType, -1);
    EXPECT_EQ(channelType, -1);
    EXPECT_EQ(record.dataRateKbps, 1769472u);  // 221184000 × 8 / 1000, no sound
}

TEST_F(OutputSettingsTest, AudioOnlyWritesOnlyTheSoundOutputs) {
    const hosting::OutputSettingsAnswer answer = _session.QueryOutputSettings(false, true);
    const host_api::OutputSettingsRecord& record = answer.record;
    // With the picture not asked for, its fields keep the fill and its bytes are left out of the
    // data rate.
    EXPECT_EQ(record.width, -1);
    EXPECT_EQ(record.height, -1);
    const host_api::HostTime duration = record.frameDuration;
    EXPECT_EQ(duration, -1);
    EXPECT_EQ(record.fieldType, -1);
    EXPECT_EQ(record.audioChannelType, 2);
    EXPECT_EQ(record.dataRateKbps, 3072u);  // 384000 × 8 / 1000
}

TEST_F(OutputSettingsTest, AnEstimateBeyondThirtyTwoBitsIsClamped) {
    // 2^20 x 2^20 pixels at 4 bytes and 25 fps come to about 880 billion kilobits per second, far
    // beyond the 4294967295 that the field can hold.
    _host.Params().SetInt("YMOXVideoWidth", 1 << 20);
    _host.Params().SetInt("YMOXVideoHeight", 1 << 20);
    EXPECT_EQ(_session.QueryOutputSettings(true, true).record.dataRateKbps, std::numeric_limits<std::uint32_t>::max());
}

TEST_F(OutputSettingsTest, AZeroFrameDurationGivesTheLargestEstimate) {
    // A duration of zero has no frame rate to multiply by; the answer is the same upper limit as
    // for an oversized estimate.
    _host.Params().SetTicks("YMOXVideoFPS", 0);
    EXPECT_EQ(_session.QueryOutputSettings(true, false).record.dataRateKbps, std::numeric_limits<std::uint32_t>::max());
}

TEST(OutputSettingsWithoutSuitesTest, NothingIsWritten) {
    // This test has no fixture to set the language, so it resets the global that an earlier test
    // may have changed.
    languageColumn = 0;
    hosting::Host host;
    hosting::ExporterSession session(&xSDKExport, host);
    host.Suites().Withhold("Tessaline Export Param Suite");
    ASSERT_EQ(session.BeginInstance(), 0);
    const hosting::OutputSettingsAnswer answer = session.QueryOutputSettings(true, true);
    EXPECT_EQ(answer.result, 0);
    const std::uint32_t rate = answer.record.dataRateKbps;
    EXPECT_EQ(rate, 0xFFFFFFFFu);
    // The rate by itself could also be a clamped estimate. The width settles it: a written record
    // would hold a real width, not -1.
    EXPECT_EQ(answer.record.width, -1);
}

}  // namespace
}  // namespace vantrel::plugin::testing
