/*
 * Drives the plugin through its numbered selectors and checks each result code together with what
 * the fake host recorded. Beginning an instance acquires the suites and allocates the instance
 * record, whose address the session keeps as private data; ending it gives both back. The host's
 * log, suite counts and memory counts are the shared evidence, so tests clear the log when they
 * want to see a single call. Failure tests change the host before the call under test, by removing
 * the broker, a suite or memory. A last test lists the symbols of the built library itself.
 */
#include "plugin/EntryPoint.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include "PluginFixture.h"
#include "export/ExporterInstance.h"
#include "host_api/Suites.h"
#include "support/ChildProcess.h"

namespace vantrel::plugin::testing {
namespace {

// The eleven suites, in the order an instance acquires them.
const std::vector<std::string> kSuitesInOrder = {
    "Corvanta Memory Manager Suite v3",   "Tessaline Export Param Suite v3",
    "Tessaline Export Progress Suite v2", "Tessaline Export File Suite v1",
    "Tessaline Export Info Suite v1",     "Corvanta PPix Suite v1",
    "Tessaline Sequence Audio Suite v1",  "Corvanta Audio Suite v1",
    "Tessaline Sequence Render Suite v4", "Corvanta Time Suite v1",
    "Tessaline App Info Suite v3",
};

// Returns what follows the prefix, in log order, so a result compares directly with
// kSuitesInOrder: "Broker.acquireSuite Corvanta Time Suite v1" gives "Corvanta Time Suite v1".
std::vector<std::string> EntriesStartingWith(const hosting::CallLog& log, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& entry : log.Entries()) {
        // Searching backwards from position 0 can match only at the start, so a prefix found later
        // in an entry does not count.
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry.substr(prefix.size()));
        }
    }
    return found;
}

// The cast is unchecked: call this between a successful BeginInstance and EndInstance. Before that
// the private data is null, and afterwards the record has been freed, so the reference must not be
// kept.
const exportjob::ExporterInstance& InstanceOfSession(const hosting::ExporterSession& session) {
    return *static_cast<const exportjob::ExporterInstance*>(session.PrivateData());
}

class EntryPointTest : public PluginTest {};

class UnhandledSelectorTest : public PluginTest, public ::testing::WithParamInterface<std::int32_t> {};

// The record goes in zeroed and must come back zeroed, and the empty log shows that the host was
// not called. Passing null as well shows that the answer does not depend on having a record.
TEST_P(UnhandledSelectorTest, AnswersNotHandledAndTouchesNothing) {
    std::array<std::uint8_t, 2048> record{};
    EXPECT_EQ(_session.Select(GetParam(), record.data()), host_api::kResultUnsupported);
    EXPECT_EQ(_session.Select(GetParam(), nullptr), host_api::kResultUnsupported);
    EXPECT_TRUE(_host.Log().Entries().empty());
    EXPECT_EQ(record, (std::array<std::uint8_t, 2048>{}));
}

// The small values are the gaps between the selectors that are handled; the negative and extreme
// ones check that nothing outside the range is taken for a handled one.
INSTANTIATE_TEST_SUITE_P(Selectors, UnhandledSelectorTest,
                         ::testing::Values(1, 11, 12, 15, 16, -1, 100, std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()));

// Unlike the selectors in the next test, this one succeeds with a null record too, and it leaves a
// given record as it was.
TEST_F(EntryPointTest, SelectorFourteenIsAccepted) {
    std::array<std::uint8_t, 2048> record{};
    EXPECT_EQ(_session.Select(14, record.data()), host_api::kResultOk);
    EXPECT_EQ(_session.Select(14, nullptr), host_api::kResultOk);
    EXPECT_TRUE(_host.Log().Entries().empty());
    EXPECT_EQ(record, (std::array<std::uint8_t, 2048>{}));
}

TEST_F(EntryPointTest, SelectorsThatNeedARecordRefuseNone) {
    // With 14 and the unhandled 1, 11, 12, 15 and 16, these eleven account for the whole range
    // from 0 to 16. A selector that becomes handled has to move from one list to the other.
    for (const std::int32_t selector : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}) {
        EXPECT_EQ(_session.Select(selector, nullptr), host_api::kResultOutOfMemory) << selector;
    }
    EXPECT_TRUE(_host.Log().Entries().empty());
}

TEST_F(EntryPointTest, StartupRegistersOneExporter) {
    host_api::ExporterInfoRecord record;
    // The fill makes bytes the plugin leaves alone recognisable, which the checks on the reserved
    // fields below rely on.
    std::memset(&record, 0xAB, sizeof record);
    EXPECT_EQ(_session.Select(0, &record), host_api::kResultOk);
    EXPECT_EQ(record.fileType, 0x4443505Fu);
    EXPECT_EQ(std::u16string(record.displayName), u"Vantrel DCP");
    EXPECT_EQ(std::u16string(record.defaultExtension), u"dcp");
    EXPECT_EQ(record.classCode, 0x4454454Bu);
    EXPECT_EQ(record.exporterIndex, 0);
    EXPECT_EQ(record.noProgressBar, 0);
    EXPECT_EQ(record.hideInUserInterface, 0);
    EXPECT_EQ(record.cannotExportAudioAlone, 1);
    EXPECT_EQ(record.canExportVideo, 1);
    EXPECT_EQ(record.canExportAudio, 1);
    EXPECT_EQ(record.interfaceVersion, 6);
    // Only the named fields and the strings with their terminators are written.
    EXPECT_EQ(static_cast<std::uint32_t>(record.reserved0), 0xABABABABu);
    EXPECT_EQ(static_cast<std::uint32_t>(record.reserved1060[0]), 0xABABABABu);
    EXPECT_EQ(static_cast<std::uint32_t>(record.reserved1060[1]), 0xABABABABu);
    // "Vantrel DCP" takes units 0 to 10 and its terminator unit 11, so 12 is the first one left
    // untouched. For "dcp" the terminator is unit 3 and the first untouched one is 4.
    EXPECT_EQ(record.displayName[12], char16_t{0xABAB});
    EXPECT_EQ(record.defaultExtension[4], char16_t{0xABAB});
    EXPECT_TRUE(_host.Log().Entries().empty());
}

TEST_F(EntryPointTest, FileExtensionIsDcp) {
    ASSERT_EQ(_session.BeginInstance(), 0);
    const hosting::ExtensionAnswer answer = _session.QueryFileExtension();
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.extension, u"dcp");
}

TEST_F(EntryPointTest, BeginInstanceWithoutABrokerAllocatesNothing) {
    // Suites come through the broker, memory included, so without it the call has to fail before
    // its first acquisition.
    _host.SetBrokerAvailable(false);
    EXPECT_EQ(_session.BeginInstance(), host_api::kResultOutOfMemory);
    EXPECT_EQ(_session.PrivateData(), nullptr);
    EXPECT_EQ(_host.Memory().Allocations(), 0u);
    EXPECT_TRUE(_host.Log().Entries().empty());
}

TEST_F(EntryPointTest, BeginInstanceWithoutMemoryHoldsNothing) {
    _host.Memory().SetFailAllocations(true);
    EXPECT_EQ(_session.BeginInstance(), host_api::kResultOutOfMemory);
    EXPECT_EQ(_session.PrivateData(), nullptr);
    EXPECT_TRUE(_host.Suites().AllReleased());
    // The memory suite is acquired first because the record is allocated through it. When that
    // allocation fails, the other ten are not asked for, and the one held is given back.
    EXPECT_EQ(EntriesStartingWith(_host.Log(), "Broker.acquireSuite "), std::vector<std::string>{kSuitesInOrder[0]});
}

TEST_F(EntryPointTest, BeginInstanceWithoutTheMemorySuiteHoldsNothing) {
    // The name is given without its version, unlike the entries in the log.
    _host.Suites().Withhold("Corvanta Memory Manager Suite");
    EXPECT_EQ(_session.BeginInstance(), host_api::kResultOutOfMemory);
    EXPECT_EQ(_session.PrivateData(), nullptr);
    EXPECT_TRUE(_host.Suites().AllReleased());
    EXPECT_EQ(_host.Memory().Allocations(), 0u);
}

TEST_F(EntryPointTest, SuitesAreAcquiredAndReleasedInOrder) {
    ASSERT_EQ(_session.BeginInstance(), 0);
    EXPECT_EQ(EntriesStartingWith(_host.Log(), "Broker.acquireSuite "), kSuitesInOrder);
    EXPECT_EQ(_host.Suites().Outstanding(), 11);
    // The allocation comes straight after the first acquisition and before the other ten. Its size
    // is that of the whole instance record, so the test follows when fields are added.
    EXPECT_EQ(_host.Log().Entries().at(1),
              "Memory.allocateCleared " + std::to_string(sizeof(exportjob::ExporterInstance)));
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 1u);

    const exportjob::ExporterInstance& instance = InstanceOfSession(_session);
    EXPECT_EQ(instance.suiteBroker, _host.BrokerTable());
    EXPECT_NE(instance.memorySuite, nullptr);
    EXPECT_NE(instance.appInfoSuite, nullptr);
    EXPECT_EQ(instance.videoRendererId, 0);

    _host.Log().Clear();
    EXPECT_EQ(_session.EndInstance(), 0);
    // Release follows the order of acquisition except that the first suite moves to the end:
    // second to eleventh, then the memory suite.
    std::vector<std::string> releaseOrder(kSuitesInOrder.begin() + 1, kSuitesInOrder.end());
    releaseOrder.push_back(kSuitesInOrder[0]);
    EXPECT_EQ(EntriesStartingWith(_host.Log(), "Broker.releaseSuite "), releaseOrder);
    // The record is freed through the memory suite before that suite goes.
    const std::vector<std::string> entries = _host.Log().Entries();
    // Stops here on a shorter log, where the unsigned size() - 2 below would wrap round.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2], "Memory.free");
    EXPECT_TRUE(_host.Suites().AllReleased());
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 0u);
    EXPECT_EQ(_host.Memory().InvalidFrees(), 0u);
}

TEST_F(EntryPointTest, ARefusedSuiteStaysNullAndIsNotReleased) {
    // An optional suite: the instance still begins, with ten of the eleven held and a null pointer
    // in the missing one's place. Suites acquired after it are unaffected.
    _host.Suites().Withhold("Corvanta Audio Suite");
    ASSERT_EQ(_session.BeginInstance(), 0);
    EXPECT_EQ(InstanceOfSession(_session).audioSuite, nullptr);
    EXPECT_NE(InstanceOfSession(_session).sequenceRenderSuite, nullptr);
    EXPECT_EQ(_host.Suites().Outstanding(), 10);
    EXPECT_EQ(_session.EndInstance(), 0);
    EXPECT_EQ(_host.Suites().Releases("Corvanta Audio Suite"), 0);
    EXPECT_TRUE(_host.Suites().AllReleased());
}

TEST_F(EntryPointTest, EndInstanceWithoutPrivateDataReleasesNothing) {
    ASSERT_EQ(_session.BeginInstance(), 0);
    // A record of the test's own with null private data, so the selector has no instance to end
    // although the session still holds one. All eleven suites stay out.
    host_api::InstanceRecord record{};
    record.exporterId = _session.ExporterId();
    _host.Log().Clear();
    EXPECT_EQ(_session.Select(8, &record), 0);
    EXPECT_TRUE(_host.Log().Entries().empty());
    EXPECT_EQ(_host.Suites().Outstanding(), 11);
}

TEST_F(EntryPointTest, EndInstanceWithoutABrokerReleasesNothing) {
    ASSERT_EQ(_session.BeginInstance(), 0);
    host_api::InstanceRecord record{};
    record.exporterId = _session.ExporterId();
    record.privateData = _session.PrivateData();
    // The broker goes away after the instance has begun. The call still answers 0, but nothing is
    // logged, neither a release nor a free.
    _host.SetBrokerAvailable(false);
    _host.Log().Clear();
    EXPECT_EQ(_session.Select(8, &record), 0);
    EXPECT_TRUE(_host.Log().Entries().empty());
    // The call above released nothing, so the instance still needs a broker if it is to be ended.
    _host.SetBrokerAvailable(true);
}

// Xerces is usable when a document can be built and serialised.
bool XmlLibraryWorks() {
    // Xerces takes zero-terminated XMLCh strings, so these are spelled out unit by unit and need
    // no transcoding.
    XMLCh features[] = {u'L', u'S', 0};
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(features);
    if (implementation == nullptr) {
        return false;
    }
    XMLCh root[] = {u'r', u'o', u'o', u't', 0};
    xercesc::DOMDocument* document = implementation->createDocument(nullptr, root, nullptr);
    const bool built = document != nullptr && document->getDocumentElement() != nullptr;
    if (document != nullptr) {
        // A document from createDocument belongs to the caller and is freed with release(), not
        // delete.
        document->release();
    }
    return built;
}

TEST_F(EntryPointTest, TwoInstancesAreIndependent) {
    hosting::ExporterSession second(&xSDKExport, _host, 2);
    ASSERT_EQ(_session.BeginInstance(), 0);
    ASSERT_EQ(second.BeginInstance(), 0);
    EXPECT_NE(_session.PrivateData(), second.PrivateData());
    // Nothing is shared between instances: each acquires its own eleven suites, and ending one
    // brings 22 down to 11.
    EXPECT_EQ(_host.Suites().Outstanding(), 22);

    EXPECT_EQ(_session.EndInstance(), 0);
    EXPECT_EQ(_host.Suites().Outstanding(), 11);
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 1u);
    // The XML library's state belongs to the whole process, so ending the first instance must not
    // shut it down under the second.
    EXPECT_TRUE(XmlLibraryWorks());
    EXPECT_EQ(second.GenerateDefaultParams(), 0);
    EXPECT_EQ(second.PostProcessParams(), 0);
    // The first instance generated no parameters, so the 29 in the shared store come from the
    // second alone.
    EXPECT_EQ(_host.Params().Params().size(), 29u);
    EXPECT_EQ(second.GetParamSummary().bitrate, u"Target 250 Mbps");
    EXPECT_EQ(second.EndInstance(), 0);
    EXPECT_TRUE(_host.Suites().AllReleased());
    EXPECT_EQ(_host.Memory().OutstandingBlocks(), 0u);
}

TEST(ExportedSymbolsTest, TheLibraryExportsOnlyTheEntryPoint) {
    const testsupport::ProcessResult listed =
        testsupport::RunProgram({"nm", "-D", "--defined-only", VANTREL_PLUGIN_PATH});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::istringstream lines(listed.out);
    std::vector<std::string> symbols;
    std::string address, type, name;
    // For a defined symbol nm prints address, type and name, so reading three words at a time
    // stays in step with the lines.
    while (lines >> address >> type >> name) {
        symbols.push_back(type + " " + name);
    }
    // T marks a global symbol in the code section. Comparing the whole list makes an additional
    // export fail as surely as a missing one.
    EXPECT_EQ(symbols, std::vector<std::string>{"T xSDKExport"}) << listed.out;
}

}  // namespace
}  // namespace vantrel::plugin::testing
