/*
 * Covers the small suites that answer questions about the export: output path, clock, source
 * properties and application language. Each test configures a host directly, then asks through the
 * acquired suite and compares the answer. Buffers are filled with a marker first, so that the
 * tests can see exactly how far a call wrote.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "SuiteAccess.h"
#include "host/HostError.h"

namespace vantrel::hosting {
namespace {

using testing::AcquireSuite;

TEST(OutputFileTest, GivesTheLengthThenThePath) {
    Host host;
    const auto& file = AcquireSuite<host_api::ExportFileSuite>(host, host_api::kExportFileSuiteName, 1);
    host.Output().SetPath(u"/tmp/Trailer 2.dcp");

    std::int32_t length = 0;
    // A null buffer asks for the length alone. The caller then allocates that many units and calls
    // again.
    ASSERT_EQ(file.getOutputPath(OutputFile::kFileObject, &length, nullptr), host_api::kResultOk);
    EXPECT_EQ(length, 19);  // 18 units and the terminating zero
    std::u16string buffer(static_cast<std::size_t>(length), u'#');
    ASSERT_EQ(file.getOutputPath(OutputFile::kFileObject, &length, buffer.data()), host_api::kResultOk);
    // The terminating zero is part of the 19 units, so it is appended to the expected string as
    // well.
    EXPECT_EQ(buffer, std::u16string(u"/tmp/Trailer 2.dcp") + u'\0');
}

TEST(OutputFileTest, TakesFileSystemPathsAsUtf16) {
    Host host;
    // The non-ASCII letter is encoded differently in UTF-8 and UTF-16, so copying the bytes
    // without converting them would not compare equal.
    host.Output().SetFileSystemPath(std::filesystem::path(u8"/tmp/Über"));
    EXPECT_EQ(host.Output().Path(), u"/tmp/Über");
}

TEST(OutputFileTest, ReportsLengthZeroWithoutAPath) {
    Host host;
    const auto& file = AcquireSuite<host_api::ExportFileSuite>(host, host_api::kExportFileSuiteName, 1);
    // Starts at a value that is neither expected answer, so the call must have written the 0.
    std::int32_t length = 99;
    ASSERT_EQ(file.getOutputPath(OutputFile::kFileObject, &length, nullptr), host_api::kResultOk);
    EXPECT_EQ(length, 0);
    // Once a path has been set the terminator is counted, so a caller can tell this case from
    // having no path at all.
    host.Output().SetPath(u"");
    ASSERT_EQ(file.getOutputPath(OutputFile::kFileObject, &length, nullptr), host_api::kResultOk);
    EXPECT_EQ(length, 1);
}

TEST(OutputFileTest, ABufferOneUnitShortGetsATerminatedPrefixAndFails) {
    Host host;
    const auto& file = AcquireSuite<host_api::ExportFileSuite>(host, host_api::kExportFileSuiteName, 1);
    host.Output().SetPath(u"/out/abc");
    std::int32_t length = 8;  // the reported 9 minus one
    // The buffer really has nine units although the call is told eight. Seven characters and a
    // zero fill those eight, and the last marker must survive.
    std::u16string buffer(9, u'#');
    EXPECT_EQ(file.getOutputPath(OutputFile::kFileObject, &length, buffer.data()), kResultHostError);
    EXPECT_EQ(buffer, std::u16string(u"/out/ab") + u'\0' + u'#');
    // A file object other than the host's own is refused, even for a length query.
    EXPECT_EQ(file.getOutputPath(OutputFile::kFileObject + 1, &length, nullptr), kResultHostError);
}

TEST(TimeSuiteTest, GivesTicksPerSecondAndPerAudioSample) {
    Host host;
    const auto& time = AcquireSuite<host_api::TimeSuite>(host, host_api::kTimeSuiteName, 1);
    const struct {
        host_api::HostTime ticksPerSecond;
        float rate;
        host_api::HostTime ticksPerSample;
    } cases[] = {
        {HostClock::kDefaultTicksPerSecond, 48000.0F, 5292000},
        {1000000007, 48000.0F, 20833},  // not divisible: truncated
        {47999, 48000.0F, 0},
    };
    for (const auto& c : cases) {
        host.Clock().SetTicksPerSecond(c.ticksPerSecond);
        host_api::HostTime ticks = 0;
        ASSERT_EQ(time.getTicksPerSecond(&ticks), host_api::kResultOk);
        EXPECT_EQ(ticks, c.ticksPerSecond);
        ASSERT_EQ(time.getTicksPerAudioSample(c.rate, &ticks), host_api::kResultOk);
        EXPECT_EQ(ticks, c.ticksPerSample);
    }
    // Frames at 24 and 25 fps and samples at 48 kHz are whole numbers of default ticks, so tests
    // can divide by these rates without a remainder.
    EXPECT_EQ(HostClock::kDefaultTicksPerSecond % 24, 0);
    EXPECT_EQ(HostClock::kDefaultTicksPerSecond % 25, 0);
    EXPECT_EQ(HostClock::kDefaultTicksPerSecond % 48000, 0);
    host_api::HostTime ticks = 0;
    // A rate of zero cannot be divided by, and a rate with a fraction is refused rather than
    // rounded.
    EXPECT_EQ(time.getTicksPerAudioSample(0.0F, &ticks), kResultHostError);
    EXPECT_EQ(time.getTicksPerAudioSample(44100.5F, &ticks), kResultHostError);
}

TEST(ExportInfoSuiteTest, ReportsTheConfiguredSource) {
    Host host;
    const auto& info = AcquireSuite<host_api::ExportInfoSuite>(host, host_api::kExportInfoSuiteName, 1);
    host.Source() = SourceInfo{1920, 1080, 1, 10, 11, host_api::kChannelType51};
    const struct {
        host_api::SourceInfoKey key;
        std::int32_t first;
        std::int32_t second;
    } cases[] = {
        {host_api::SourceInfoKey::VideoWidth, 1920, 0},
        {host_api::SourceInfoKey::VideoHeight, 1080, 0},
        {host_api::SourceInfoKey::VideoFieldType, 1, 0},
        {host_api::SourceInfoKey::PixelAspect, 10, 11},
        {host_api::SourceInfoKey::AudioChannelType, host_api::kChannelType51, 0},
    };
    for (const auto& c : cases) {
        // A fresh zeroed cell for each key, so nothing carries over from the previous answer.
        // Single values arrive in the first half with the second at 0; the pixel aspect uses both.
        host_api::ValueCell cell{};
        ASSERT_EQ(info.getSourceInfo(1, c.key, &cell), host_api::kResultOk);
        EXPECT_EQ(cell.pair.first, c.first);
        EXPECT_EQ(cell.pair.second, c.second);
    }
    host_api::ValueCell cell{};
    EXPECT_EQ(info.getSourceInfo(1, static_cast<host_api::SourceInfoKey>(99), &cell), kResultHostError);
}

TEST(AppInfoSuiteTest, WritesTheLanguageCodeWithItsZero) {
    Host host;
    const auto& app = AcquireSuite<host_api::AppInfoSuite>(host, host_api::kAppInfoSuiteName, 3);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(app.getAppInfo(host_api::AppInfoKey::Language, buffer), host_api::kResultOk);
    // Seven bytes cover five letters, the zero and one marker, which shows that nothing was
    // written past the terminator. A string comparison would stop at the zero.
    EXPECT_EQ(std::memcmp(buffer, "en_US\0#", 7), 0);

    host.SetLanguage("ru_RU.U");
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(app.getAppInfo(host_api::AppInfoKey::Language, buffer), host_api::kResultOk);
    EXPECT_EQ(std::memcmp(buffer, "ru_RU.U\0#", 9), 0);
    // The seven characters above are accepted, but these eleven are rejected when set, before any
    // caller's buffer is involved.
    EXPECT_THROW(host.SetLanguage("ru_RU.UTF-8"), std::invalid_argument);
    EXPECT_EQ(app.getAppInfo(static_cast<host_api::AppInfoKey>(1), buffer), kResultHostError);
}

}  // namespace
}  // namespace vantrel::hosting
