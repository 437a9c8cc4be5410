#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Host.h"
#include "host/HostError.h"
#include "host/Suites.h"

namespace vantrel::hosting {
namespace {

struct SuiteName {
    const char* name;
    std::int32_t version;
};

const std::vector<SuiteName> kAllSuites{
    {host::kMemorySuiteName, host::kMemorySuiteVersion},
    {host::kExportParamSuiteName, host::kExportParamSuiteVersion},
    {host::kExportProgressSuiteName, host::kExportProgressSuiteVersion},
    {host::kExportFileSuiteName, host::kExportFileSuiteVersion},
    {host::kExportInfoSuiteName, host::kExportInfoSuiteVersion},
    {host::kPixelBufferSuiteName, host::kPixelBufferSuiteVersion},
    {host::kSequenceAudioSuiteName, host::kSequenceAudioSuiteVersion},
    {host::kAudioSuiteName, host::kAudioSuiteVersion},
    {host::kSequenceRenderSuiteName, host::kSequenceRenderSuiteVersion},
    {host::kTimeSuiteName, host::kTimeSuiteVersion},
    {host::kAppInfoSuiteName, host::kAppInfoSuiteVersion},
};

TEST(BrokerTest, HandsOutEverySuiteAndCountsItsReleases) {
    Host host;
    host::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    ASSERT_NE(broker, nullptr);
    for (const SuiteName& suite : kAllSuites) {
        const void* table = nullptr;
        EXPECT_EQ(broker->acquireSuite(suite.name, suite.version, &table), host::kResultOk) << suite.name;
        EXPECT_NE(table, nullptr) << suite.name;
        EXPECT_EQ(host.Suites().Acquisitions(suite.name), 1);
    }
    EXPECT_EQ(host.Suites().Outstanding(), 11);
    for (const SuiteName& suite : kAllSuites) {
        EXPECT_EQ(broker->releaseSuite(suite.name, suite.version), host::kResultOk) << suite.name;
        EXPECT_EQ(host.Suites().Releases(suite.name), 1);
    }
    EXPECT_TRUE(host.Suites().AllReleased());
}

TEST(BrokerTest, RefusesWrongVersionsUnknownNamesAndWithheldSuites) {
    Host host;
    host.Suites().Withhold(host::kTimeSuiteName);
    host::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    const struct {
        const char* name;
        std::int32_t version;
    } refused[] = {
        {host::kMemorySuiteName, host::kMemorySuiteVersion + 1},
        {host::kExportParamSuiteName, 2},
        {"Corvanta Memory Manager", host::kMemorySuiteVersion},
        {"", 1},
        {nullptr, 1},
        {host::kTimeSuiteName, host::kTimeSuiteVersion},
    };
    for (const auto& request : refused) {
        const void* table = &host;
        EXPECT_NE(broker->acquireSuite(request.name, request.version, &table), host::kResultOk);
        EXPECT_EQ(table, nullptr);
    }
    EXPECT_EQ(host.Suites().Refusals(host::kTimeSuiteName), 1);
    EXPECT_EQ(host.Suites().Refusals(host::kMemorySuiteName), 1);
    EXPECT_EQ(host.Suites().Outstanding(), 0);

    host.Suites().Withhold(host::kTimeSuiteName, false);
    const void* table = nullptr;
    EXPECT_EQ(broker->acquireSuite(host::kTimeSuiteName, host::kTimeSuiteVersion, &table), host::kResultOk);
    EXPECT_NE(table, nullptr);
    EXPECT_EQ(broker->releaseSuite(host::kTimeSuiteName, host::kTimeSuiteVersion), host::kResultOk);
}

TEST(BrokerTest, RefusesReleasesWithoutAnAcquisition) {
    Host host;
    host::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    const void* table = nullptr;
    ASSERT_EQ(broker->acquireSuite(host::kAudioSuiteName, host::kAudioSuiteVersion, &table), host::kResultOk);
    EXPECT_EQ(broker->releaseSuite(host::kAudioSuiteName, host::kAudioSuiteVersion + 1), kResultHostError);
    EXPECT_EQ(broker->releaseSuite("No Such Suite", 1), kResultHostError);
    EXPECT_EQ(broker->releaseSuite(host::kAudioSuiteName, host::kAudioSuiteVersion), host::kResultOk);
    EXPECT_EQ(broker->releaseSuite(host::kAudioSuiteName, host::kAudioSuiteVersion), kResultHostError);
    EXPECT_EQ(host.Suites().Releases(host::kAudioSuiteName), 1);
    EXPECT_TRUE(host.Suites().AllReleased());
}

TEST(BrokerTest, CanBeMadeUnavailable) {
    Host host;
    host.SetBrokerAvailable(false);
    EXPECT_EQ(host.Standard()->getSuiteBroker(), nullptr);
    host.SetBrokerAvailable(true);
    EXPECT_EQ(host.Standard()->getSuiteBroker(), host.BrokerTable());
}

TEST(BrokerTest, TheNewestHostIsCurrentUntilItGoes) {
    EXPECT_EQ(Host::Current(), nullptr);
    Host outer;
    EXPECT_EQ(Host::Current(), &outer);
    {
        Host inner;
        EXPECT_EQ(Host::Current(), &inner);
        EXPECT_EQ(outer.Standard()->getSuiteBroker(), inner.BrokerTable());
    }
    EXPECT_EQ(Host::Current(), &outer);
}

TEST(BrokerTest, LogsAcquisitionsAndReleases) {
    Host host;
    host::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    const void* table = nullptr;
    ASSERT_EQ(broker->acquireSuite(host::kTimeSuiteName, 1, &table), host::kResultOk);
    ASSERT_EQ(broker->releaseSuite(host::kTimeSuiteName, 1), host::kResultOk);
    EXPECT_EQ(host.Log().Entries(), (std::vector<std::string>{"Broker.acquireSuite Corvanta Time Suite v1",
                                                              "Broker.releaseSuite Corvanta Time Suite v1"}));
}

}  // namespace
}  // namespace vantrel::hosting
