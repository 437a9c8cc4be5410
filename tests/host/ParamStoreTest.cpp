/*
 * Tests the store of export parameters from both sides: the suite functions an exporter calls and
 * the host's direct access for inspection and changes. Before each test the fixture builds a small
 * tree: a multi-group, two nested groups and three parameters. Parents must exist before their
 * children, so the order of those calls matters. Each parameter keeps the defaults it was declared
 * with apart from its current values. Suite calls report an unknown identifier with an error code,
 * while the store's direct accessors throw.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SuiteAccess.h"
#include "host/HostError.h"

namespace vantrel::hosting {
namespace {

using testing::AcquireSuite;

constexpr host_api::ExporterId kExporter = 1;

host_api::ParamRecord Record(const char* id, host_api::ParamType type) {
    host_api::ParamRecord record{};
    record.structVersion = 1;
    // Copies at most one character less than the field holds. The record was zeroed above, so a
    // longer id is cut but still terminated.
    std::strncpy(record.identifier, id, sizeof record.identifier - 1);
    record.type = type;
    record.values.structVersion = 1;
    return record;
}

// The rest of the cell is zeroed, so no stray bytes reach the store.
host_api::ValueCell IntCell(std::int32_t value) {
    host_api::ValueCell cell{};
    cell.intValue = value;
    return cell;
}

host_api::ValueCell PairCell(std::int32_t first, std::int32_t second) {
    host_api::ValueCell cell{};
    cell.pair.first = first;
    cell.pair.second = second;
    return cell;
}

// A store with one multi-group, a tab and a group in it, and three parameters.
class ParamStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Writes the new multi-group's index into _group, which the calls below pass on. A fatal
        // failure here keeps the test body from running on a half-built store.
        ASSERT_EQ(_params.addMultiGroup(kExporter, &_group), host_api::kResultOk);
        ASSERT_EQ(_params.addParamGroup(kExporter, _group, ParamStore::kRootGroupId, "Tab", u"test", 0, 0, 0),
                  host_api::kResultOk);
        // Names "Tab" as its parent, so it has to follow the call that adds that group.
        ASSERT_EQ(_params.addParamGroup(kExporter, _group, "Tab", "Basic", u"Basic", 0, 0, 0), host_api::kResultOk);

        host_api::ParamRecord width = Record("Width", host_api::ParamType::Integer);
        width.values.rangeMin = IntCell(1998);
        width.values.rangeMax = IntCell(2048);
        // Lies below the declared minimum of 1998 on purpose or not, the store keeps it as given:
        // tests below read 1920 back unclamped.
        width.values.value = IntCell(1920);
        width.values.hidden = 1;
        ASSERT_EQ(_params.addParam(kExporter, _group, "Basic", &width), host_api::kResultOk);

        host_api::ParamRecord container = Record("Container", host_api::ParamType::Pair);
        container.values.value = PairCell(2048, 1080);
        ASSERT_EQ(_params.addParam(kExporter, _group, "Basic", &container), host_api::kResultOk);

        host_api::ParamRecord button = Record("Button", host_api::ParamType::Button);
        // Declares a size without supplying any data; the private data test relies on this.
        button.values.privateDataSize = 4;
        ASSERT_EQ(_params.addParam(kExporter, _group, "Tab", &button), host_api::kResultOk);
    }

    // Must stay ahead of the suite and store references, which are both taken from it.
    Host _host;
    const host_api::ExportParamSuite& _params = AcquireSuite<host_api::ExportParamSuite>(
        _host, host_api::kExportParamSuiteName, host_api::kExportParamSuiteVersion);
    ParamStore& _store = _host.Params();
    // Stays -1 until SetUp has added the multi-group, whose index is then 0.
    std::int32_t _group = -1;
};

TEST_F(ParamStoreTest, KeepsGroupsAndParametersInOrderWithTheirParents) {
    EXPECT_EQ(_group, 0);
    EXPECT_EQ(_store.MultiGroupCount(), 1);
    ASSERT_EQ(_store.Groups().size(), 2U);
    EXPECT_EQ(_store.Groups()[0].id, "Tab");
    EXPECT_EQ(_store.Groups()[0].parentId, ParamStore::kRootGroupId);
    EXPECT_EQ(_store.Groups()[0].name, u"test");
    EXPECT_EQ(_store.Groups()[1].parentId, "Tab");
    // Parameters form one flat list in the order they were added, whichever group they belong to.
    // The parent id carries the tree.
    ASSERT_EQ(_store.Params().size(), 3U);
    EXPECT_EQ(_store.Params()[0].id, "Width");
    EXPECT_EQ(_store.Params()[1].id, "Container");
    EXPECT_EQ(_store.Params()[2].parentId, "Tab");

    const ExportParam& width = _store.Param("Width");
    EXPECT_EQ(width.type, host_api::ParamType::Integer);
    EXPECT_EQ(width.defaults.value.intValue, 1920);
    EXPECT_EQ(width.defaults.rangeMin.intValue, 1998);
    EXPECT_EQ(width.defaults.rangeMax.intValue, 2048);
    EXPECT_EQ(width.values.hidden, 1);
    // The cast to void discards the result, since the statement is there just to throw.
    EXPECT_THROW((void)_store.Param("Height"), std::out_of_range);
}

TEST_F(ParamStoreTest, RefusesUnknownParentsDuplicatesAndUnknownMultiGroups) {
    host_api::ParamRecord height = Record("Height", host_api::ParamType::Integer);
    // The record itself is valid in this call and the next, so the refusal comes from the unknown
    // group and then from the unknown multi-group index.
    EXPECT_EQ(_params.addParam(kExporter, _group, "NoSuchGroup", &height), kResultHostError);
    EXPECT_EQ(_params.addParam(kExporter, _group + 1, "Basic", &height), kResultHostError);
    host_api::ParamRecord duplicate = Record("Width", host_api::ParamType::Integer);
    EXPECT_EQ(_params.addParam(kExporter, _group, "Basic", &duplicate), kResultHostError);
    // Groups and parameters share one set of identifiers, so a group cannot take the id of an
    // existing parameter.
    EXPECT_EQ(_params.addParamGroup(kExporter, _group, "Tab", "Width", u"x", 0, 0, 0), kResultHostError);
    EXPECT_EQ(_params.addParamGroup(kExporter, _group, "Nowhere", "Other", u"x", 0, 0, 0), kResultHostError);
    host_api::ParamRecord unterminated = Record("", host_api::ParamType::Integer);
    // Fills the whole field and leaves no terminating zero. Such an identifier is refused instead
    // of being read past its end.
    std::memset(unterminated.identifier, 'x', sizeof unterminated.identifier);
    EXPECT_EQ(_params.addParam(kExporter, _group, "Basic", &unterminated), kResultHostError);
    // The counts match those after SetUp, so a refused call leaves nothing behind.
    EXPECT_EQ(_store.Params().size(), 3U);
    EXPECT_EQ(_store.Groups().size(), 2U);
}

TEST_F(ParamStoreTest, NamesGroupsAndParameters) {
    // The same call names groups and parameters, found by identifier. Naming again replaces the
    // earlier name, so "Breite" is gone at the end.
    EXPECT_EQ(_params.setName(kExporter, 0, "Basic", u"Basic Video Settings"), host_api::kResultOk);
    EXPECT_EQ(_params.setName(kExporter, 0, "Width", u"Breite"), host_api::kResultOk);
    EXPECT_EQ(_params.setName(kExporter, 0, "Width", u"Width"), host_api::kResultOk);
    EXPECT_EQ(_params.setName(kExporter, 0, "Nothing", u"x"), kResultHostError);
    EXPECT_EQ(_store.FindGroup("Basic")->name, u"Basic Video Settings");
    EXPECT_EQ(_store.Param("Width").name, u"Width");
}

TEST_F(ParamStoreTest, ClearingAListThenAddingRebuildsItWithoutDuplicates) {
    // The second pass finds the entries of the first. Without the clearing, the list would end
    // with four entries instead of two.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(_params.clearList(kExporter, 0, "Container"), host_api::kResultOk);
        const host_api::ValueCell full = PairCell(2048, 1080);
        const host_api::ValueCell scope = PairCell(2048, 858);
        ASSERT_EQ(_params.addListEntry(kExporter, 0, "Container", &full, u"2048x1080 (Full)"), host_api::kResultOk);
        ASSERT_EQ(_params.addListEntry(kExporter, 0, "Container", &scope, u"2048x858 (Scope)"), host_api::kResultOk);
    }
    // Entries keep the order in which they were added.
    const std::vector<ListEntry>& list = _store.Param("Container").list;
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].label, u"2048x1080 (Full)");
    EXPECT_EQ(list[1].value.pair.first, 2048);
    EXPECT_EQ(list[1].value.pair.second, 858);
    EXPECT_EQ(_params.clearList(kExporter, 0, "Nothing"), kResultHostError);
}

TEST_F(ParamStoreTest, ReplacedValuesAreReadBackWhileDefaultsStay) {
    host_api::ParamValues values{};
    // The current values are read first and one cell is changed, so the range and the hidden flag
    // go back in as they were. The checks below find them intact.
    ASSERT_EQ(_params.getValues(kExporter, 0, "Width", &values), host_api::kResultOk);
    EXPECT_EQ(values.value.intValue, 1920);
    values.value = IntCell(2048);
    ASSERT_EQ(_params.replaceValues(kExporter, 0, "Width", &values), host_api::kResultOk);

    host_api::ParamValues read{};
    ASSERT_EQ(_params.getValues(kExporter, 0, "Width", &read), host_api::kResultOk);
    EXPECT_EQ(read.value.intValue, 2048);
    EXPECT_EQ(read.rangeMin.intValue, 1998);
    EXPECT_EQ(read.hidden, 1);
    // Replacing touches the current values; the declared default is still 1920.
    EXPECT_EQ(_store.Param("Width").defaults.value.intValue, 1920);

    EXPECT_EQ(_params.getValues(kExporter, 0, "Nothing", &read), kResultHostError);
    // The identifier exists, but multi-group 1 does not, so the call is refused.
    EXPECT_EQ(_params.getValues(kExporter, 1, "Width", &read), kResultHostError);
    EXPECT_EQ(_params.replaceValues(kExporter, 0, "Nothing", &values), kResultHostError);
}

TEST_F(ParamStoreTest, DirectSettersChangeOneValueCell) {
    host_api::ParamRecord rate = Record("Rate", host_api::ParamType::Floating);
    host_api::ParamRecord fps = Record("Fps", host_api::ParamType::FrameDuration);
    ASSERT_EQ(_params.addParam(kExporter, 0, "Basic", &rate), host_api::kResultOk);
    ASSERT_EQ(_params.addParam(kExporter, 0, "Basic", &fps), host_api::kResultOk);
    // These setters change the host's side directly, as a user's edit would, and the suite must
    // then report the new values. Each writes the kind of value that fits its parameter's type.
    _store.SetInt("Width", 1998);
    _store.SetPair("Container", 1998, 1080);
    _store.SetDouble("Rate", 44100.0);
    // One frame at 24 fps in default ticks: 254016000000 / 24 = 10584000000.
    _store.SetTicks("Fps", 10584000000);

    host_api::ParamValues values{};
    ASSERT_EQ(_params.getValues(kExporter, 0, "Width", &values), host_api::kResultOk);
    EXPECT_EQ(values.value.intValue, 1998);
    ASSERT_EQ(_params.getValues(kExporter, 0, "Container", &values), host_api::kResultOk);
    EXPECT_EQ(values.value.pair.first, 1998);
    EXPECT_EQ(values.value.pair.second, 1080);
    ASSERT_EQ(_params.getValues(kExporter, 0, "Rate", &values), host_api::kResultOk);
    const double rateValue = values.value.floatValue;  // packed fields are copied, not bound
    EXPECT_EQ(rateValue, 44100.0);
    ASSERT_EQ(_params.getValues(kExporter, 0, "Fps", &values), host_api::kResultOk);
    const std::int64_t ticksValue = values.value.timeValue;
    EXPECT_EQ(ticksValue, 10584000000);
    // Unlike the suite functions, which return an error code, the direct setter throws for an
    // unknown identifier.
    EXPECT_THROW(_store.SetInt("Nothing", 1), std::out_of_range);
}

TEST_F(ParamStoreTest, PrivateDataFollowsTheTwoCallProtocol) {
    // Declared with 4 bytes and no data: the host keeps 4 zero bytes.
    std::int32_t size = 4;
    ASSERT_EQ(_params.getPrivateData(kExporter, 0, "Button", &size, nullptr), host_api::kResultOk);
    EXPECT_EQ(size, 4);
    const std::uint8_t written[4] = {1, 2, 3, 4};
    ASSERT_EQ(_params.setPrivateData(kExporter, 0, "Button", 4, written), host_api::kResultOk);
    std::uint8_t read[8] = {};
    // The size goes in as the buffer's capacity, here 8, and comes back as the number of bytes
    // copied, here 4.
    size = 8;
    ASSERT_EQ(_params.getPrivateData(kExporter, 0, "Button", &size, read), host_api::kResultOk);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(read, written, 4), 0);

    std::uint8_t shortBuffer[2] = {};
    size = 2;
    // A buffer that is too small is not an error: the first two bytes are copied and the size
    // reports 2. A caller that needs the whole data must ask for its size first.
    ASSERT_EQ(_params.getPrivateData(kExporter, 0, "Button", &size, shortBuffer), host_api::kResultOk);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(shortBuffer[1], 2);

    _store.SetPrivateDataBytes("Button", {});
    // Set to a nonzero value so that the 0 checked below must come from the call.
    size = 4;
    ASSERT_EQ(_params.getPrivateData(kExporter, 0, "Button", &size, nullptr), host_api::kResultOk);
    EXPECT_EQ(size, 0);
    // A size of 4 with no data is refused here, although a parameter may be declared that way.
    EXPECT_EQ(_params.setPrivateData(kExporter, 0, "Button", 4, nullptr), kResultHostError);
    EXPECT_EQ(_params.getPrivateData(kExporter, 0, "Nothing", &size, nullptr), kResultHostError);
}

TEST_F(ParamStoreTest, RecordsOptionsAndTheVersion) {
    // The version is empty until an exporter sets it, so a version never set differs from any
    // number.
    EXPECT_FALSE(_store.ParamsVersion().has_value());
    ASSERT_EQ(_params.setParamsVersion(kExporter, 2), host_api::kResultOk);
    EXPECT_EQ(_store.ParamsVersion(), 2);
    // The option may name a parameter that is added afterwards.
    ASSERT_EQ(_params.setParamOption(kExporter, 0, "Aspect", 0), host_api::kResultOk);
    ASSERT_EQ(_store.Options().size(), 1U);
    EXPECT_EQ(_store.Options()[0].id, "Aspect");
    EXPECT_EQ(_store.Options()[0].option, 0);
}

TEST_F(ParamStoreTest, LogsCallsWithTheirIdentifiers) {
    // Drops what was logged while the fixture was built, because the comparison below expects
    // exactly two entries.
    _host.Log().Clear();
    host_api::ParamValues values{};
    ASSERT_EQ(_params.getValues(kExporter, 0, "Width", &values), host_api::kResultOk);
    ASSERT_EQ(_params.setParamOption(kExporter, 0, "Aspect", 0), host_api::kResultOk);
    // An entry holds the suite, the function and the identifier; setParamOption also appends the
    // option's value.
    EXPECT_EQ(_host.Log().Entries(),
              (std::vector<std::string>{"ExportParam.getValues Width", "ExportParam.setParamOption Aspect 0"}));
}

}  // namespace
}  // namespace vantrel::hosting
