/*
 * Tests how the host hands out its function tables by name and version, and how it keeps count of
 * them. A test gets the broker through the host's standard table, acquires and releases suites
 * through it, and reads the counters back from the host. Acquisitions, refusals and releases are
 * counted by suite name, and a release has to match an earlier acquisition. The last tests cover a
 * missing broker, nested hosts and the log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Host.h"
#include "host/HostError.h"
#include "host_api/Suites.h"

namespace vantrel::hosting {
namespace {

// A suite is requested by both parts together; a known name with another version is refused.
struct SuiteName {
    const char* name;
    std::int32_t version;
};

// Each suite with the version the host is expected to serve. The count of 11 in the test below
// must change along with this list.
const std::vector<SuiteName> kAllSuites{
    {host_api::kMemorySuiteName, host_api::kMemorySuiteVersion},
    {host_api::kExportParamSuiteName, host_api::kExportParamSuiteVersion},
    {host_api::kExportProgressSuiteName, host_api::kExportProgressSuiteVersion},
    {host_api::kExportFileSuiteName, host_api::kExportFileSuiteVersion},
    {host_api::kExportInfoSuiteName, host_api::kExportInfoSuiteVersion},
    {host_api::kPixelBufferSuiteName, host_api::kPixelBufferSuiteVersion},
    {host_api::kSequenceAudioSuiteName, host_api::kSequenceAudioSuiteVersion},
    {host_api::kAudioSuiteName, host_api::kAudioSuiteVersion},
    {host_api::kSequenceRenderSuiteName, host_api::kSequenceRenderSuiteVersion},
    {host_api::kTimeSuiteName, host_api::kTimeSuiteVersion},
    {host_api::kAppInfoSuiteName, host_api::kAppInfoSuiteVersion},
};

TEST(BrokerTest, HandsOutEverySuiteAndCountsItsReleases) {
    Host host;
    host_api::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    ASSERT_NE(broker, nullptr);
    for (const SuiteName& suite : kAllSuites) {
        const void* table = nullptr;
        EXPECT_EQ(broker->acquireSuite(suite.name, suite.version, &table), host_api::kResultOk) << suite.name;
        EXPECT_NE(table, nullptr) << suite.name;
        EXPECT_EQ(host.Suites().Acquisitions(suite.name), 1);
    }
    // Every suite in the list is held once at this point, so the total equals the length of the
    // list.
    EXPECT_EQ(host.Suites().Outstanding(), 11);
    for (const SuiteName& suite : kAllSuites) {
        EXPECT_EQ(broker->releaseSuite(suite.name, suite.version), host_api::kResultOk) << suite.name;
        EXPECT_EQ(host.Suites().Releases(suite.name), 1);
    }
    EXPECT_TRUE(host.Suites().AllReleased());
}

TEST(BrokerTest, RefusesWrongVersionsUnknownNamesAndWithheldSuites) {
    Host host;
    // Withheld suites are refused even when name and version are right, which lets a test act out
    // a host that lacks them.
    host.Suites().Withhold(host_api::kTimeSuiteName);
    host_api::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    const struct {
        const char* name;
        std::int32_t version;
    } refused[] = {
        {host_api::kMemorySuiteName, host_api::kMemorySuiteVersion + 1},
        {host_api::kExportParamSuiteName, 2},
        {"Corvanta Memory Manager", host_api::kMemorySuiteVersion},
        {"", 1},
        {nullptr, 1},
        {host_api::kTimeSuiteName, host_api::kTimeSuiteVersion},
    };
    for (const auto& request : refused) {
        // Starts as a non-null pointer, so the null check below proves that a refused request
        // clears the caller's pointer.
        const void* table = &host;
        EXPECT_NE(broker->acquireSuite(request.name, request.version, &table), host_api::kResultOk);
        EXPECT_EQ(table, nullptr);
    }
    EXPECT_EQ(host.Suites().Refusals(host_api::kTimeSuiteName), 1);
    // The wrong version counts against the memory suite's name. The request under a different name
    // does not, so the count stays at 1.
    EXPECT_EQ(host.Suites().Refusals(host_api::kMemorySuiteName), 1);
    EXPECT_EQ(host.Suites().Outstanding(), 0);

    // Passing false lifts the withholding, and the same request then succeeds.
    host.Suites().Withhold(host_api::kTimeSuiteName, false);
    const void* table = nullptr;
    EXPECT_EQ(broker->acquireSuite(host_api::kTimeSuiteName, host_api::kTimeSuiteVersion, &table), host_api::kResultOk);
    EXPECT_NE(table, nullptr);
    EXPECT_EQ(broker->releaseSuite(host_api::kTimeSuiteName, host_api::kTimeSuiteVersion), host_api::kResultOk);
}

TEST(BrokerTest, RefusesReleasesWithoutAnAcquisition) {
    Host host;
    host_api::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    const void* table = nullptr;
    ASSERT_EQ(broker->acquireSuite(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion, &table),
              host_api::kResultOk);
    // The version must match on release too. This refusal leaves the acquisition in place, so the
    // correct release two lines later still works.
    EXPECT_EQ(broker->releaseSuite(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion + 1), kResultHostError);
    EXPECT_EQ(broker->releaseSuite("No Such Suite", 1), kResultHostError);
    EXPECT_EQ(broker->releaseSuite(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion), host_api::kResultOk);
    // The one acquisition has been given back already, so another release is refused, and the
    // release count stays at 1.
    EXPECT_EQ(broker->releaseSuite(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion), kResultHostError);
    EXPECT_EQ(host.Suites().Releases(host_api::kAudioSuiteName), 1);
    EXPECT_TRUE(host.Suites().AllReleased());
}

// The switch acts on the next getSuiteBroker call. Switching it back on yields the host's own
// broker table again.
TEST(BrokerTest, CanBeMadeUnavailable) {
    Host host;
    host.SetBrokerAvailable(false);
    EXPECT_EQ(host.Standard()->getSuiteBroker(), nullptr);
    host.SetBrokerAvailable(true);
    EXPECT_EQ(host.Standard()->getSuiteBroker(), host.BrokerTable());
}

TEST(BrokerTest, TheNewestHostIsCurrentUntilItGoes) {
    // Holds only if no other host is alive when the test starts, so a host kept in static storage
    // would break it.
    EXPECT_EQ(Host::Current(), nullptr);
    Host outer;
    EXPECT_EQ(Host::Current(), &outer);
    {
        Host inner;
        EXPECT_EQ(Host::Current(), &inner);
        // Calls through the outer host's standard table reach the inner broker. The table finds
        // its host through the current one, not through the host it was taken from.
        EXPECT_EQ(outer.Standard()->getSuiteBroker(), inner.BrokerTable());
    }
    EXPECT_EQ(Host::Current(), &outer);
}

TEST(BrokerTest, LogsAcquisitionsAndReleases) {
    Host host;
    host_api::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    const void* table = nullptr;
    ASSERT_EQ(broker->acquireSuite(host_api::kTimeSuiteName, 1, &table), host_api::kResultOk);
    ASSERT_EQ(broker->releaseSuite(host_api::kTimeSuiteName, 1), host_api::kResultOk);
    // The whole log is compared, so this also shows that fetching the broker leaves no entry. The
    // version is appended as "v1".
    EXPECT_EQ(host.Log().Entries(), (std::vector<std::string>{"Broker.acquireSuite Corvanta Time Suite v1",
                                                              "Broker.releaseSuite Corvanta Time Suite v1"}));
}

}  // namespace
}  // namespace vantrel::hosting
