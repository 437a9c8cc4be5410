#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SuiteAccess.h"

namespace vantrel::hosting {
namespace {

using namespace std::chrono_literals;
using testing::AcquireSuite;

constexpr host_api::ExporterId kExporter = 1;

class ProgressTest : public ::testing::Test {
protected:
    Host _host;
    const host_api::ExportProgressSuite& _progress =
        AcquireSuite<host_api::ExportProgressSuite>(_host, host_api::kExportProgressSuiteName, 2);
};

TEST_F(ProgressTest, AnswersAsScriptedPerCallAndRecordsTheFractions) {
    _host.Progress().ScriptAnswer(1, host_api::kResultPaused);
    _host.Progress().ScriptAnswer(3, host_api::kResultCancelled);
    std::vector<host_api::HostResult> answers;
    for (const float fraction : {0.0F, 0.25F, 0.5F, 0.75F, 0.9F}) {
        answers.push_back(_progress.updateProgress(kExporter, fraction));
        _host.Progress().Resume();
    }
    EXPECT_EQ(answers,
              (std::vector<host_api::HostResult>{0, host_api::kResultPaused, 0, host_api::kResultCancelled, 0}));
    EXPECT_EQ(_host.Progress().Fractions(), (std::vector<float>{0.0F, 0.25F, 0.5F, 0.75F, 0.9F}));
}

TEST_F(ProgressTest, APauseIsWaitedOutUntilTheScheduledResume) {
    _host.Progress().SchedulePause(0, 50ms);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(_progress.updateProgress(kExporter, 0.1F), host_api::kResultPaused);
    EXPECT_TRUE(_host.Progress().Paused());
    ASSERT_EQ(_progress.waitWhilePaused(kExporter), host_api::kResultOk);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_FALSE(_host.Progress().Paused());
    EXPECT_EQ(_host.Progress().Waits(), 1U);
    EXPECT_GT(_host.Progress().TimeWaited(), 0ns);
}

TEST_F(ProgressTest, ResumeFromAnotherThreadEndsTheWait) {
    _host.Progress().ScriptAnswer(0, host_api::kResultPaused);
    ASSERT_EQ(_progress.updateProgress(kExporter, 0.0F), host_api::kResultPaused);
    // The resumer's sleep starts before the wait does; the margin keeps a loaded machine's late start out of it.
    std::jthread resumer([this] {
        std::this_thread::sleep_for(50ms);
        _host.Progress().Resume();
    });
    ASSERT_EQ(_progress.waitWhilePaused(kExporter), host_api::kResultOk);
    EXPECT_GE(_host.Progress().TimeWaited(), 20ms);
}

TEST_F(ProgressTest, WaitingWhenNotPausedReturnsAtOnce) {
    ASSERT_EQ(_progress.waitWhilePaused(kExporter), host_api::kResultOk);
    EXPECT_EQ(_host.Progress().Waits(), 1U);
}

TEST_F(ProgressTest, ACallbackDecidesInsteadOfTheScript) {
    _host.Progress().ScriptAnswer(0, host_api::kResultPaused);
    std::vector<float> seen;
    _host.Progress().SetAnswerer([&](std::size_t callIndex, float fraction) {
        seen.push_back(fraction);
        return callIndex == 1 ? host_api::kResultCancelled : host_api::kResultOk;
    });
    EXPECT_EQ(_progress.updateProgress(kExporter, 0.5F), host_api::kResultOk);
    EXPECT_EQ(_progress.updateProgress(kExporter, 0.6F), host_api::kResultCancelled);
    EXPECT_EQ(seen, (std::vector<float>{0.5F, 0.6F}));
    EXPECT_EQ(_host.Log().Count("ExportProgress.updateProgress"), 2U);
    EXPECT_EQ(_host.Log().Entries().back(), "ExportProgress.updateProgress 0.600000024");
}

}  // namespace
}  // namespace vantrel::hosting
