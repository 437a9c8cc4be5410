/*
 * Checks the export parameters that the plugin puts into the host's store, and how they react to
 * changes. Generating the defaults adds groups and parameters, post-processing gives them names
 * and lists, and a change notice adjusts values that depend on the one changed. A test plays the
 * host: it sets up the source, suites or language first, because these are read while the
 * parameters are built, then calls the session and reads the store back. Setting a value in the
 * store does nothing by itself until ParamChanged is called. The language column is a global that
 * outlives a session, and the last tests set and read it directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PluginFixture.h"
#include "host/HostError.h"

namespace vantrel::plugin::testing {
namespace {

using host_api::ParamType;

// Names without a version, the form in which Withhold takes them.
constexpr const char* kParamSuite = "Tessaline Export Param Suite";
constexpr const char* kTimeSuite = "Corvanta Time Suite";
constexpr const char* kInfoSuite = "Tessaline Export Info Suite";
constexpr const char* kAppInfoSuite = "Tessaline App Info Suite";

// One row of the defaults table. Values are held as the text CellText gives, so integers, pairs,
// floating numbers and tick counts fit the same columns; a button, which has no value, reads "-".
struct ExpectedParam {
    const char* id;
    const char* parent;
    ParamType type;
    const char* minimum;
    const char* maximum;
    const char* value;
    std::int32_t hidden;
};

std::u16string Name(const hosting::ParamStore& params, const std::string& id) {
    if (const hosting::ExportParam* param = params.FindParam(id)) {
        return param->name;
    }
    const hosting::ParamGroup* group = params.FindGroup(id);
    return group != nullptr ? group->name : u"<none>";
}

// Every list as "id: value=label; value=label", in the store's order.
std::vector<std::string> ListsOf(const hosting::ParamStore& params) {
    std::vector<std::string> lists;
    for (const hosting::ExportParam& param : params.Params()) {
        // A parameter without a list still gets its entry, such as "PlayerButton:", so the result
        // has one string per parameter and a list that appears unexpectedly is noticed.
        std::string text = param.id + ":";
        for (const hosting::ListEntry& entry : param.list) {
            text += " " + CellText(param.type, entry.value) + "=";
            for (const char16_t unit : entry.label) {
                // Units outside ASCII become '?', which keeps the text printable but hides
                // differences between them. Translated labels are therefore compared directly on
                // the store in the language tests.
                text += unit < 0x80 ? static_cast<char>(unit) : '?';
            }
            text += ";";
        }
        lists.push_back(text);
    }
    return lists;
}

class ExportParametersTest : public PluginTest {};

TEST_F(ExportParametersTest, DefaultsForAWideSequence) {
    // The source is deliberately unlike the lists. Its width of 1920 is kept as the default
    // although the range starts at 1998, and the container is still 2048:1080.
    _host.Source().width = 1920;
    _host.Source().height = 1080;
    _host.Source().fieldType = 1;  // interlaced: kept as the default though the list offers progressive only
    // The source's pixel aspect does not become the default: the table expects 1:1 for
    // YMOXVideoAspect.
    _host.Source().pixelAspectNumerator = 10;
    _host.Source().pixelAspectDenominator = 11;
    // The source has 5.1 sound, but the default expected below is 2, stereo.
    _host.Source().audioChannelType = host_api::kChannelType51;
    ASSERT_EQ(_session.BeginInstance(), 0);
    ASSERT_EQ(_session.GenerateDefaultParams(), 0);

    const hosting::ParamStore& params = _host.Params();
    // The longest frame duration is one second, the shortest one tick. The table below keeps
    // c_str() pointers into these two strings, so they must stay alive and unchanged as long as it
    // is used.
    const std::string ticks = std::to_string(hosting::HostClock::kDefaultTicksPerSecond);
    const std::string perFrame24 = std::to_string(hosting::HostClock::kDefaultTicksPerSecond / 24);
    const std::vector<ExpectedParam> expected = {
        {"VideoCodec", "YMOXBasicVideoGroup", ParamType::Integer, "0", "0", "1", 0},
        {"Container", "YMOXBasicVideoGroup", ParamType::Pair, "1998:857", "2048:1080", "2048:1080", 0},
        {"YMOXVideoWidth", "YMOXBasicVideoGroup", ParamType::Integer, "1998", "2048", "1920", 1},
        {"YMOXVideoHeight", "YMOXBasicVideoGroup", ParamType::Integer, "857", "1080", "1080", 1},
        {"YMOXVideoFPS", "YMOXBasicVideoGroup", ParamType::FrameDuration, "1", ticks.c_str(), perFrame24.c_str(), 0},
        {"YMOXVideoFieldType", "YMOXBasicVideoGroup", ParamType::Integer, "0", "0", "1", 0},
        {"YMOXVideoAspect", "YMOXBasicVideoGroup", ParamType::Pair, "10:11", "2:1", "1:1", 1},
        {"Faked_PAR", "YMOXBasicVideoGroup", ParamType::Floating, "1", "1", "1", 0},
        {"PlayerButton", "YMOXVideoCodecGroup", ParamType::Button, "-", "-", "-", 0},
        {"YMOXVideoTargetBitrate", "YMOXBasicVideoGroup", ParamType::Floating, "250", "250", "250", 0},
        {"AudioCodec", "YMOXBasicAudioGroup", ParamType::Integer, "0", "0", "1", 0},
        {"YMOXAudioRatePerSecond", "YMOXBasicAudioGroup", ParamType::Floating, "0", "0", "48000", 0},
        {"YMOXAudioNumChannels", "YMOXBasicAudioGroup", ParamType::Integer, "0", "0", "2", 0},
        {"AudioSampleSize", "YMOXBasicAudioGroup", ParamType::Integer, "0", "0", "1", 0},
        // What the package is, after the original ones: Interop, 2K, a feature, the folder's name as title.
        {"Standard", "PackageGroup", ParamType::Integer, "0", "0", "0", 0},
        {"Resolution", "YMOXBasicVideoGroup", ParamType::Integer, "0", "0", "2", 0},
        {"ContentKind", "PackageGroup", ParamType::Integer, "0", "0", "0", 0},
        {"NamingConvention", "PackageGroup", ParamType::Integer, "0", "0", "0", 0},
        {"Encrypt", "PackageGroup", ParamType::Integer, "0", "0", "0", 0},
        {"AudioLanguage", "YMOXBasicAudioGroup", ParamType::Integer, "0", "0", "0", 1},
        {"ReelMarkers", "PackageGroup", ParamType::Integer, "0", "0", "0", 1},
        {"NamingTerritory", "PackageGroup", ParamType::Integer, "0", "0", "0", 1},
        {"NamingRating", "PackageGroup", ParamType::Integer, "0", "0", "0", 1},
        {"NamingStudio", "PackageGroup", ParamType::Integer, "0", "0", "0", 1},
        {"NamingFacility", "PackageGroup", ParamType::Integer, "0", "0", "0", 1},
        {"SubtitleFile", "SubtitleGroup", ParamType::Integer, "0", "0", "0", 1},
        {"SubtitleLanguage", "SubtitleGroup", ParamType::Integer, "0", "0", "0", 1},
        {"SubtitleCharset", "SubtitleGroup", ParamType::Integer, "0", "0", "0", 1},
        {"SubtitleFont", "SubtitleGroup", ParamType::Integer, "0", "0", "0", 1},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the same position.
    ASSERT_EQ(params.Params().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const ExpectedParam& want = expected[index];
        // Matching by position makes the order part of the check: a new parameter in the middle
        // fails every row after it, so additions belong at the end of the table only if the plugin
        // adds them last.
        const hosting::ExportParam& param = params.Params()[index];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(param.id, want.id);
        EXPECT_EQ(param.parentId, want.parent);
        EXPECT_EQ(param.type, want.type);
        EXPECT_EQ(param.flags, 0);
        EXPECT_EQ(param.defaults.structVersion, 1);
        EXPECT_EQ(CellText(param.type, param.defaults.rangeMin), want.minimum);
        EXPECT_EQ(CellText(param.type, param.defaults.rangeMax), want.maximum);
        EXPECT_EQ(CellText(param.type, param.defaults.value), want.value);
        EXPECT_EQ(param.defaults.hidden, want.hidden);
        EXPECT_EQ(param.defaults.disabled, 0);
        // The button declares 4 bytes of private data and no initial bytes; the host keeps 4 zero bytes.
        EXPECT_EQ(param.privateData, std::vector<std::byte>(param.type == ParamType::Button ? 4 : 0));
        // All parameters belong to the same multi-group as the first one, which fits the count of
        // 1 below.
        EXPECT_EQ(param.groupIndex, params.Params()[0].groupIndex);
    }
    EXPECT_EQ(params.MultiGroupCount(), 1);
    EXPECT_EQ(params.ParamsVersion(), 2);

    struct ExpectedGroup {
        const char* parent;
        const char* id;
        std::u16string name;
    };
    // In the order of creation, with a parent ahead of its children. The names are already there
    // although post-processing has not run, and the package and subtitle groups hang under the
    // video tab.
    const std::vector<ExpectedGroup> groups = {
        {"YMOXTopParamGroup", "YMOXVideoTabGroup", u"test"},
        {"YMOXVideoTabGroup", "YMOXBasicVideoGroup", u"Basic Video Settings"},
        {"YMOXVideoTabGroup", "YMOXVideoCodecGroup", u"Additional DCP Tools"},
        {"YMOXTopParamGroup", "YMOXAudioTabGroup", u"test"},
        {"YMOXAudioTabGroup", "YMOXBasicAudioGroup", u"Basic Audio Settings"},
        {"YMOXVideoTabGroup", "PackageGroup", u"Package"},
        {"YMOXVideoTabGroup", "SubtitleGroup", u"Subtitles"},
    };
    ASSERT_EQ(params.Groups().size(), groups.size());
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const hosting::ParamGroup& group = params.Groups()[index];
        EXPECT_EQ(group.parentId, groups[index].parent);
        EXPECT_EQ(group.id, groups[index].id);
        EXPECT_EQ(group.name, groups[index].name);
        EXPECT_EQ(group.hidden, 0);
        EXPECT_EQ(group.flag2, 0);
        EXPECT_EQ(group.flag3, 0);
    }

    // Exactly one option is set in the whole build, and it concerns the aspect; the next test
    // checks when that happens.
    ASSERT_EQ(params.Options().size(), 1u);
    EXPECT_EQ(params.Options()[0].id, "YMOXVideoAspect");
    EXPECT_EQ(params.Options()[0].option, 0);
}

TEST_F(ExportParametersTest, AspectOptionIsSetJustBeforeTheAspectIsAdded) {
    ASSERT_EQ(_session.BeginInstance(), 0);
    // Drops what beginning the instance logged, so the entries that remain come from generating
    // the defaults.
    _host.Log().Clear();
    ASSERT_EQ(_session.GenerateDefaultParams(), 0);
    const std::vector<std::string> entries = _host.Log().Entries();
    // Keeps the parameter suite's calls alone. Calls to other suites may fall between the option
    // and the parameter without breaking the rule being tested.
    std::vector<std::string> paramCalls;
    for (const std::string& entry : entries) {
        if (entry.rfind("ExportParam.", 0) == 0) {
            paramCalls.push_back(entry);
        }
    }
    // The size stands for "not found". In that case, or when the option is the last call, option +
    // 1 is not below the size and the assertion stops the test before an index runs past the end.
    std::size_t option = paramCalls.size();
    for (std::size_t index = 0; index < paramCalls.size(); ++index) {
        if (paramCalls[index].find("setParamOption") != std::string::npos) {
            option = index;
        }
    }
    ASSERT_LT(option + 1, paramCalls.size());
    EXPECT_NE(paramCalls[option].find("YMOXVideoAspect"), std::string::npos) << paramCalls[option];
    // The very next parameter call must add the same parameter the option names.
    EXPECT_NE(paramCalls[option + 1].find("addParam"), std::string::npos) << paramCalls[option + 1];
    EXPECT_NE(paramCalls[option + 1].find("YMOXVideoAspect"), std::string::npos) << paramCalls[option + 1];
}

TEST_F(ExportParametersTest, PostProcessNamesAndListsEverything) {
    BuildParams();
    const hosting::ParamStore& params = _host.Params();
    // Groups and parameters are mixed here, which Name allows. The subtitle parameters are not in
    // this table, though their empty lists are in the one below.
    const std::vector<std::pair<const char*, std::u16string>> names = {
        {"YMOXVideoCodecGroup", u"Additional DCP Tools"},
        {"YMOXBasicVideoGroup", u"Basic Video Settings"},
        {"YMOXBasicAudioGroup", u"Basic Audio Settings"},
        {"YMOXVideoTabGroup", u"test"},
        {"YMOXAudioTabGroup", u"test"},
        {"VideoCodec", u"Video Codec"},
        {"Container", u"Video Dimensions"},
        {"YMOXVideoWidth", u"Width"},
        {"YMOXVideoHeight", u"Height"},
        {"YMOXVideoFPS", u"Frame Rate"},
        {"YMOXVideoFieldType", u"Field Order"},
        {"YMOXVideoAspect", u"Aspect"},
        {"Faked_PAR", u"Aspect"},
        {"PlayerButton", u"Ombrix Website"},
        {"YMOXVideoTargetBitrate", u"Bitrate [Mbps]"},
        {"AudioCodec", u"Audio Codec"},
        {"YMOXAudioRatePerSecond", u"Sample Rate"},
        {"YMOXAudioNumChannels", u"Channels"},
        {"AudioSampleSize", u"Sample Size"},
        {"PackageGroup", u"Package"},
        {"Standard", u"Standard"},
        {"Resolution", u"Resolution"},
        {"ContentKind", u"Content Kind"},
        {"NamingConvention", u"Naming Convention"},
        {"Encrypt", u"Encrypt"},
        {"AudioLanguage", u"Audio Language"},
        {"ReelMarkers", u"Reel Markers"},
        {"NamingTerritory", u"Territory"},
        {"NamingRating", u"Rating"},
        {"NamingStudio", u"Studio"},
        {"NamingFacility", u"Facility"},
    };
    for (const auto& [id, name] : names) {
        EXPECT_EQ(Name(params, id), name) << id;
    }
    // Frame rates are stored as ticks per frame, so a list value is the clock's ticks per second
    // divided by the rate.
    const std::string t24 = std::to_string(hosting::HostClock::kDefaultTicksPerSecond / 24);
    const std::string t25 = std::to_string(hosting::HostClock::kDefaultTicksPerSecond / 25);
    // These are the lists for the default choice, Interop at 2K, which is why there are two frame
    // rates, no 7.1 and only Off for Encrypt. The order is that of the store.
    const std::vector<std::string> lists = {
        "VideoCodec: 1=JPEG2000;",
        "Container: 2048:1080=2048x1080 (Full); 2048:858=2048x858 (Scope); 1998:1080=1998x1080 (Flat);",
        "YMOXVideoWidth:",
        "YMOXVideoHeight:",
        "YMOXVideoFPS: " + t24 + "=24; " + t25 + "=25 (PAL);",
        "YMOXVideoFieldType: 0=Progressive;",
        "YMOXVideoAspect: 1:1=Square Pixels (1.0);",
        "Faked_PAR: 1=Square Pixels (1.0);",
        "PlayerButton:",
        "YMOXVideoTargetBitrate: 250=250;",
        "AudioCodec: 1=Uncompressed;",
        "YMOXAudioRatePerSecond: 48000=48000 Hz;",
        "YMOXAudioNumChannels: 2=Stereo; 3=5.1;",
        "AudioSampleSize: 1=24 bit;",
        "Standard: 0=Interop; 1=SMPTE;",
        "Resolution: 2=2K; 4=4K;",
        "ContentKind: 0=feature; 1=trailer; 2=teaser; 3=short; 4=test; 5=advertisement; 6=rating; 7=transitional; "
        "8=psa; 9=policy;",
        "NamingConvention: 0=Off; 1=On;",
        "Encrypt: 0=Off;",
        "AudioLanguage:",
        "ReelMarkers:",
        "NamingTerritory:",
        "NamingRating:",
        "NamingStudio:",
        "NamingFacility:",
        "SubtitleFile:",
        "SubtitleLanguage:",
        "SubtitleCharset:",
        "SubtitleFont:",
    };
    EXPECT_EQ(ListsOf(params), lists);
}

// The frame rates, sound and encryption each standard offers at each resolution, after the change that chose it.
TEST_F(ExportParametersTest, StandardAndResolutionChooseTheRatesAndTheSoundOffered) {
    BuildParams();
    // Integer division, as with the durations the plugin offers.
    const auto ticks = [](int rate) { return std::to_string(hosting::HostClock::kDefaultTicksPerSecond / rate); };
    // Builds the expected list in ListsOf's format; 25 is the one rate whose label carries an
    // addition, "25 (PAL)".
    const auto rates = [&](std::initializer_list<int> offered) {
        std::string text = "YMOXVideoFPS:";
        for (const int rate : offered) {
            text += " " + ticks(rate) + "=" + (rate == 25 ? "25 (PAL)" : std::to_string(rate)) + ";";
        }
        return text;
    };
    const auto listOf = [this](const char* id) {
        for (const std::string& list : ListsOf(_host.Params())) {
            // The colon belongs to the comparison, so an id that is merely the beginning of
            // another does not match it.
            if (list.rfind(std::string(id) + ":", 0) == 0) {
                return list;
            }
        }
        return std::string("<none>");
    };
    struct Case {
        std::int32_t standard;
        std::int32_t resolution;
        std::string frameRates;
        std::string channels;
        std::string encrypt;
    };
    // Each case starts from the state the one before left. The walk goes from Interop to SMPTE, up
    // to 4K, back to Interop and down to 2K, so lists have to shrink as well as grow, and the last
    // case ends at the defaults.
    const Case cases[] = {
        {1, 2, rates({24, 25, 30, 48, 50, 60}), "YMOXAudioNumChannels: 2=Stereo; 3=5.1; 71=7.1;",
         "Encrypt: 0=Off; 1=On;"},
        {1, 4, rates({24, 25, 30}), "YMOXAudioNumChannels: 2=Stereo; 3=5.1; 71=7.1;", "Encrypt: 0=Off; 1=On;"},
        {0, 4, rates({24, 25}), "YMOXAudioNumChannels: 2=Stereo; 3=5.1;", "Encrypt: 0=Off;"},
        {0, 2, rates({24, 25}), "YMOXAudioNumChannels: 2=Stereo; 3=5.1;", "Encrypt: 0=Off;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.standard) + " at " + std::to_string(c.resolution) + "K");
        _host.Params().SetInt("Standard", c.standard);
        // A rebuild is asked for on the notice itself, even when the value is the same as before,
        // as with Standard in the second case.
        EXPECT_TRUE(_session.ParamChanged("Standard").rebuildAll);
        _host.Params().SetInt("Resolution", c.resolution);
        EXPECT_TRUE(_session.ParamChanged("Resolution").rebuildAll);
        // The offered lists are refilled by post-processing, so reading them straight after the
        // change would show the old ones.
        ASSERT_EQ(_session.PostProcessParams(), 0);
        EXPECT_EQ(listOf("YMOXVideoFPS"), c.frameRates);
        EXPECT_EQ(listOf("YMOXAudioNumChannels"), c.channels);
        EXPECT_EQ(listOf("Encrypt"), c.encrypt);
    }
}

TEST_F(ExportParametersTest, ChoicesNoLongerOfferedFallBackToTwentyFourStereoAndClear) {
    BuildParams();
    const host_api::HostTime ticksPerSecond = hosting::HostClock::kDefaultTicksPerSecond;
    _host.Params().SetInt("Standard", 1);
    ASSERT_TRUE(_session.ParamChanged("Standard").rebuildAll);
    // 48 fps, 7.1 and encryption are all on offer for SMPTE at 2K, so the starting point is a
    // valid one.
    _host.Params().SetTicks("YMOXVideoFPS", ticksPerSecond / 48);
    _host.Params().SetInt("YMOXAudioNumChannels", host_api::kChannelType71);
    _host.Params().SetInt("Encrypt", 1);
    // No other list depends on encryption, so this change needs no rebuild.
    EXPECT_FALSE(_session.ParamChanged("Encrypt").rebuildAll);

    // 48 fps is SMPTE's at 2K only; 7.1 and the encryption stay.
    _host.Params().SetInt("Resolution", 4);
    ASSERT_TRUE(_session.ParamChanged("Resolution").rebuildAll);
    // The current value is in values, not defaults, and it is corrected by the change notice: no
    // post-processing runs between the notice and this check. 48 is not among 24, 25 and 30, so it
    // becomes 24.
    EXPECT_EQ(_host.Params().Param("YMOXVideoFPS").values.value.timeValue, ticksPerSecond / 24);
    EXPECT_EQ(_host.Params().Param("YMOXAudioNumChannels").values.value.intValue, host_api::kChannelType71);
    EXPECT_EQ(_host.Params().Param("Encrypt").values.value.intValue, 1);

    // Interop has neither 30 fps nor 7.1 nor encryption; 25 it has.
    _host.Params().SetTicks("YMOXVideoFPS", ticksPerSecond / 30);
    _host.Params().SetInt("Standard", 0);
    ASSERT_TRUE(_session.ParamChanged("Standard").rebuildAll);
    EXPECT_EQ(_host.Params().Param("YMOXVideoFPS").values.value.timeValue, ticksPerSecond / 24);
    EXPECT_EQ(_host.Params().Param("YMOXAudioNumChannels").values.value.intValue, host_api::kChannelTypeStereo);
    EXPECT_EQ(_host.Params().Param("Encrypt").values.value.intValue, 0);
    // The counterpart: a rate that Interop does offer survives the same notice, so the fallback is
    // not a plain reset to 24.
    _host.Params().SetTicks("YMOXVideoFPS", ticksPerSecond / 25);
    ASSERT_TRUE(_session.ParamChanged("Standard").rebuildAll);
    EXPECT_EQ(_host.Params().Param("YMOXVideoFPS").values.value.timeValue, ticksPerSecond / 25);
}

TEST_F(ExportParametersTest, PostProcessingTwiceEqualsOnce) {
    BuildParams();
    // If post-processing appended to a list instead of replacing it, the second run would show
    // each entry twice.
    const std::vector<std::string> once = ListsOf(_host.Params());
    // ListsOf leaves the parameters' names out, so they are collected and compared separately.
    std::vector<std::u16string> namesOnce;
    for (const hosting::ExportParam& param : _host.Params().Params()) {
        namesOnce.push_back(param.name);
    }
    ASSERT_EQ(_session.PostProcessParams(), 0);
    EXPECT_EQ(ListsOf(_host.Params()), once);
    std::vector<std::u16string> namesTwice;
    for (const hosting::ExportParam& param : _host.Params().Params()) {
        namesTwice.push_back(param.name);
    }
    EXPECT_EQ(namesTwice, namesOnce);
}

TEST_F(ExportParametersTest, FrameDurationsAreTruncatedWhenTicksDoNotDivide) {
    // Set before the build, which reads the clock. 1000001 / 24 is 41666.7 and 1000001 / 25 is
    // 40000.04, and both must be cut to whole ticks, not rounded.
    _host.Clock().SetTicksPerSecond(1000001);
    BuildParams();
    const hosting::ExportParam& fps = _host.Params().Param("YMOXVideoFPS");
    EXPECT_EQ(CellText(fps.type, fps.defaults.value), "41666");
    // The upper bound is one full second and needs no division.
    EXPECT_EQ(CellText(fps.type, fps.defaults.rangeMax), "1000001");
    ASSERT_EQ(fps.list.size(), 2u);
    EXPECT_EQ(CellText(fps.type, fps.list[0].value), "41666");
    EXPECT_EQ(CellText(fps.type, fps.list[1].value), "40000");
}

// Width and height are the 2K figures even in a 4K case, because the container parameter itself
// keeps them; only the resulting picture size is scaled.
struct ContainerCase {
    std::int32_t width;
    std::int32_t height;
    std::int32_t resolution;  // 2 or 4: the 4K containers are the 2K ones doubled
};

class ContainerChangeTest : public PluginTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(ContainerChangeTest, CopiesThePictureSizeAndAsksForARebuild) {
    const ContainerCase& c = GetParam();
    // 1 at 2K and 2 at 4K: the container 2048x858 at 4K must give a picture of 4096x1716.
    const std::int32_t scale = c.resolution / 2;
    BuildParams();
    // Either order: the resolution first, then the container, or the container, then the resolution.
    for (const char* last : {"Container", "Resolution"}) {
        SCOPED_TRACE(last);
        // Returns to the full 2K container, so the second pass cannot succeed on the sizes the
        // first one left behind.
        _host.Params().SetPair("Container", 2048, 1080);
        _host.Params().SetInt("Resolution", 2);
        ASSERT_TRUE(_session.ParamChanged("Container").rebuildAll);
        _host.Params().SetPair("Container", c.width, c.height);
        // Both values are in the store before the single notice goes out, so whichever of the two
        // is reported, the handler has to read the other as well.
        _host.Params().SetInt("Resolution", c.resolution);
        const hosting::ParamChangedAnswer answer = _session.ParamChanged(last);
        EXPECT_EQ(answer.result, 0);
        EXPECT_TRUE(answer.rebuildAll);
        const hosting::ExportParam& width = _host.Params().Param("YMOXVideoWidth");
        const hosting::ExportParam& height = _host.Params().Param("YMOXVideoHeight");
        EXPECT_EQ(width.values.value.intValue, scale * c.width);
        // The range moves with the resolution: 1998 to 2048 at 2K, 3996 to 4096 at 4K.
        EXPECT_EQ(width.values.rangeMin.intValue, scale * 1998);
        EXPECT_EQ(width.values.rangeMax.intValue, scale * 2048);
        EXPECT_EQ(width.values.hidden, 1);
        EXPECT_EQ(height.values.value.intValue, scale * c.height);
        // Not simply scaled like the other bounds: doubling 857 would give 1714, while one below
        // the 4K height of 1716 is 1715.
        EXPECT_EQ(height.values.rangeMin.intValue, scale == 1 ? 857 : 1715);  // one below Scope's
        EXPECT_EQ(height.values.rangeMax.intValue, scale * 1080);
        EXPECT_EQ(height.values.hidden, 1);
    }
}

// The three containers of the list, once at 2K and once at 4K.
INSTANTIATE_TEST_SUITE_P(Containers, ContainerChangeTest,
                         ::testing::Values(ContainerCase{2048, 858, 2}, ContainerCase{1998, 1080, 2},
                                           ContainerCase{2048, 1080, 2}, ContainerCase{2048, 858, 4},
                                           ContainerCase{1998, 1080, 4}, ContainerCase{2048, 1080, 4}));

TEST_F(ExportParametersTest, OtherChangesChangeNothing) {
    _host.Source().width = 1920;
    BuildParams();
    // The container changes in the store, but the notice below names another parameter. If that
    // one copied the size too, the picture would become 2048x858 instead of staying at 1920x1080.
    _host.Params().SetPair("Container", 2048, 858);
    const hosting::ParamChangedAnswer answer = _session.ParamChanged("VideoCodec");
    EXPECT_EQ(answer.result, 0);
    EXPECT_FALSE(answer.rebuildAll);
    EXPECT_EQ(_host.Params().Param("YMOXVideoWidth").values.value.intValue, 1920);
    EXPECT_EQ(_host.Params().Param("YMOXVideoHeight").values.value.intValue, 1080);
}

TEST_F(ExportParametersTest, PolishHostNamesInPolish) {
    // Has to come before the build, which is when the host's language is looked up.
    _host.SetLanguage("pl_PL");
    BuildParams();
    // The column is the global that selects the text of names and list labels alike, as the sample
    // size label at the end shows.
    EXPECT_EQ(languageColumn, 15);
    EXPECT_EQ(Name(_host.Params(), "YMOXVideoWidth"), u"Szerokość");
    EXPECT_EQ(Name(_host.Params(), "PlayerButton"), u"Witryna firmy Ombrix");
    EXPECT_EQ(Name(_host.Params(), "YMOXVideoAspect"), u"Aspekt");
    EXPECT_EQ(Name(_host.Params(), "Faked_PAR"), u"Aspekt");
    EXPECT_EQ(Name(_host.Params(), "Encrypt"), u"Szyfruj");
    EXPECT_EQ(_host.Params().Param("AudioSampleSize").list.at(0).label, u"24 bity");
}

TEST_F(ExportParametersTest, LanguageOfTheLastBuildShowsAtTheNextPostProcess) {
    _host.SetLanguage("de_DE");
    BuildParams();
    EXPECT_EQ(Name(_host.Params(), "YMOXVideoHeight"), u"Höhe");
    // Changes the column behind the plugin's back while the host still says German. French text
    // after the next call shows that post-processing uses the column as it stands and does not ask
    // the host again.
    languageColumn = 5;
    ASSERT_EQ(_session.PostProcessParams(), 0);
    EXPECT_EQ(Name(_host.Params(), "YMOXVideoHeight"), u"Hauteur");
    // The label has a no-break space, so an ordinary space in the expected text would not match.
    EXPECT_EQ(_host.Params().Param("AudioSampleSize").list.at(0).label, u"24\u00A0bits");
}

TEST_F(ExportParametersTest, WithoutTheParameterSuiteNothingIsAddedButTheLanguageIsChosen) {
    // Suites are acquired when the instance begins, so withholding one later would have no effect
    // on it.
    _host.Suites().Withhold(kParamSuite);
    _host.SetLanguage("de_DE");
    ASSERT_EQ(_session.BeginInstance(), 0);
    EXPECT_EQ(_session.GenerateDefaultParams(), 0);
    // Generating the defaults picks the language even though there is nowhere to add parameters,
    // and it still answers 0.
    EXPECT_EQ(languageColumn, 4);
    EXPECT_EQ(_session.PostProcessParams(), 0);
    // Unlike the two calls above, which succeed without doing anything, a change notice cannot be
    // answered without the suite and reports an error.
    EXPECT_EQ(_session.ParamChanged("Container").result, host_api::kResultOutOfMemory);
    EXPECT_TRUE(_host.Params().Params().empty());
    EXPECT_TRUE(_host.Params().Groups().empty());
    EXPECT_EQ(_host.Log().Count("ExportParam."), 0u);
}

TEST_F(ExportParametersTest, WithoutTheTimeSuiteTheFrameRateIsLeftOut) {
    _host.Suites().Withhold(kTimeSuite);
    BuildParams();
    EXPECT_EQ(_host.Params().FindParam("YMOXVideoFPS"), nullptr);
    // One fewer than the usual 29. The duration of a frame cannot be worked out without the
    // clock's ticks per second, and the parameters that come after it are still added and filled.
    EXPECT_EQ(_host.Params().Params().size(), 28u);
    EXPECT_EQ(_host.Params().Param("YMOXVideoAspect").list.size(), 1u);
    EXPECT_EQ(Name(_host.Params(), "YMOXVideoWidth"), u"Width");
}

TEST_F(ExportParametersTest, WithoutExportInformationTheFullContainerAndProgressiveAreDefaults) {
    _host.Suites().Withhold(kInfoSuite);
    // Values that differ from the fallbacks, so the checks would fail if the source were read
    // after all.
    _host.Source().width = 1920;
    _host.Source().fieldType = 1;
    BuildParams();
    EXPECT_EQ(_host.Params().Param("YMOXVideoWidth").defaults.value.intValue, 2048);
    EXPECT_EQ(_host.Params().Param("YMOXVideoHeight").defaults.value.intValue, 1080);
    EXPECT_EQ(_host.Params().Param("YMOXVideoFieldType").defaults.value.intValue, 0);
}

TEST_F(ExportParametersTest, ZeroSourceSizeFallsBackToTheFullContainer) {
    // Here the information suite is present but gives no usable size, and the outcome is the same
    // 2048x1080 as without the suite.
    _host.Source().width = 0;
    _host.Source().height = 0;
    BuildParams();
    EXPECT_EQ(_host.Params().Param("YMOXVideoWidth").defaults.value.intValue, 2048);
    EXPECT_EQ(_host.Params().Param("YMOXVideoHeight").defaults.value.intValue, 1080);
}

TEST_F(ExportParametersTest, WithoutApplicationInformationTheColumnStays) {
    _host.Suites().Withhold(kAppInfoSuite);
    _host.SetLanguage("ru_RU");
    // Stands for a column left by an earlier build. Without the suite that reports the language,
    // the Russian set on the host is not seen, so the Dutch name of column 7 appears.
    languageColumn = 7;
    BuildParams();
    EXPECT_EQ(languageColumn, 7);
    EXPECT_EQ(Name(_host.Params(), "YMOXVideoWidth"), u"Breedte");
}

}  // namespace
}  // namespace vantrel::plugin::testing
