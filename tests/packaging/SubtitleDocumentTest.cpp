// Subtitle documents of both standards: the time forms, the styled runs inside a line, and the
// documents against their schemas (xmllint, with the schemas of the shared folder).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "packaging/SubtitleDocument.h"
#include "support/ChildProcess.h"
#include "support/InstalledProgram.h"
#include "support/MxfTestSupport.h"
#include "support/SharedDirectory.h"
#include "support/TempDirectory.h"

namespace vantrel::packaging {
namespace {

using testing::HasSubstr;

struct TimeCase {
    base::Standard standard;
    std::int64_t units;
    std::int64_t perSecond;
    const char* text;
};

class SubtitleTimeTable : public testing::TestWithParam<TimeCase> {};

TEST_P(SubtitleTimeTable, WritesHoursMinutesSecondsAndUnits) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(SubtitleTimeText(c.standard, c.units, c.perSecond), c.text);
}

INSTANTIATE_TEST_SUITE_P(Times, SubtitleTimeTable,
                         testing::Values(TimeCase{base::Standard::Interop, 0, 250, "00:00:00:000"},
                                         TimeCase{base::Standard::Interop, 1751, 250, "00:00:07:001"},
                                         TimeCase{base::Standard::Interop, 250 * 3723 + 249, 250, "01:02:03:249"},
                                         TimeCase{base::Standard::Smpte, 24 * 3723 + 23, 24, "01:02:03:23"},
                                         TimeCase{base::Standard::Smpte, 25 * 59 + 1, 25, "00:00:59:01"},
                                         TimeCase{base::Standard::Smpte, 120 * 2 + 119, 120, "00:00:02:119"}));

std::vector<subtitle::PackageCue> Cues() {
    subtitle::PackageCue first{1000, 1500, {}, 1};
    first.text.lines = {{{"Plain "}, {"italic", true}, {" then ", false}, {"bold", false, true}},
                        {{"Whole line italic", true}}};
    subtitle::PackageCue second{1600, 1700, {}, 2};
    second.text.lines = {{{"On top & < >"}}};
    second.text.place = subtitle::VerticalPlace::Top;
    return {first, second};
}

SubtitleDocumentInfo Info() {
    SubtitleDocumentInfo info;
    info.id = mxf::test::ParseUuid("11111111-2222-4333-8444-555555555555");
    info.title = L"Été";
    info.language = "fr";
    info.fontId = "Font1";
    info.fontUri = "LiberationSans-Regular.ttf";
    return info;
}

PackagingSources FixedSources() {
    PackagingSources sources;
    sources.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)); };
    return sources;
}

TEST(SubtitleDocumentTest, InteropLinesAndStyledRuns) {
    const std::string text = SubtitleDocumentText(base::Standard::Interop, Info(), Cues(), FixedSources());
    EXPECT_THAT(text, HasSubstr("<DCSubtitle Version=\"1.0\">"));
    EXPECT_THAT(text, HasSubstr("<SubtitleID>11111111-2222-4333-8444-555555555555</SubtitleID>"));
    EXPECT_THAT(text, HasSubstr("<MovieTitle>Été</MovieTitle>"));
    EXPECT_THAT(text, HasSubstr("<LoadFont Id=\"Font1\" URI=\"LiberationSans-Regular.ttf\"/>"));
    EXPECT_THAT(text, HasSubstr("SpotNumber=\"1\" TimeIn=\"00:00:04:000\" TimeOut=\"00:00:06:000\""));
    // The first line in its first run's style, the others within it; the second line's style around it.
    EXPECT_THAT(text, HasSubstr("<Text HAlign=\"center\" VAlign=\"bottom\" VPosition=\"14.5\">Plain <Font "
                                "Italic=\"yes\" Weight=\"normal\">italic</Font> then <Font Italic=\"no\" "
                                "Weight=\"bold\">bold</Font></Text>"));
    EXPECT_THAT(text, HasSubstr("<Font Italic=\"yes\" Weight=\"normal\">\r\n"));
    EXPECT_THAT(text, HasSubstr("VPosition=\"8\">Whole line italic</Text>"));
    EXPECT_THAT(text, HasSubstr("VAlign=\"top\" VPosition=\"8\">On top &amp; &lt; &gt;</Text>"));
}

TEST(SubtitleDocumentTest, OverlappingCuesStandOneAboveTheOther) {
    subtitle::PackageCue first{1000, 2000, {}, 1};
    first.text.lines = {{{"First, line one"}}, {{"First, line two"}}};
    subtitle::PackageCue second{1500, 2500, {}, 2};
    second.text.lines = {{{"Second"}}};
    subtitle::PackageCue third{2000, 2200, {}, 3};  // after the first: beside the second alone
    third.text.lines = {{{"Third"}}};
    const std::string text =
        SubtitleDocumentText(base::Standard::Interop, Info(), {first, second, third}, FixedSources());
    EXPECT_THAT(text, HasSubstr("VPosition=\"14.5\">First, line one<"));
    EXPECT_THAT(text, HasSubstr("VPosition=\"8\">First, line two<"));
    EXPECT_THAT(text, HasSubstr("VPosition=\"21\">Second<"));
    EXPECT_THAT(text, HasSubstr("VPosition=\"14.5\">Third<"));
}

TEST(SubtitleDocumentTest, SmpteHeaderCountsInFrames) {
    SubtitleDocumentInfo info = Info();
    info.fontUri = "urn:uuid:66666666-7777-4888-8999-aaaaaaaaaaaa";
    info.editRateNumerator = 25;
    const std::string text = SubtitleDocumentText(base::Standard::Smpte, info, Cues(), FixedSources());
    EXPECT_THAT(text, HasSubstr("<SubtitleReel xmlns=\"http://www.smpte-ra.org/schemas/428-7/2010/DCST\">"));
    EXPECT_THAT(text, HasSubstr("<Id>urn:uuid:11111111-2222-4333-8444-555555555555</Id>"));
    EXPECT_THAT(text, HasSubstr("<IssueDate>2023-11-14T22:13:20+00:00</IssueDate>"));
    EXPECT_THAT(text, HasSubstr("<EditRate>25 1</EditRate>"));
    EXPECT_THAT(text, HasSubstr("<TimeCodeRate>25</TimeCodeRate>"));
    EXPECT_THAT(text, HasSubstr("<LoadFont ID=\"Font1\">urn:uuid:66666666-7777-4888-8999-aaaaaaaaaaaa</LoadFont>"));
    EXPECT_THAT(text, HasSubstr("TimeIn=\"00:00:40:00\" TimeOut=\"00:01:00:00\""));
    EXPECT_THAT(text, HasSubstr("Valign=\"top\" Vposition=\"8\">"));
}

TEST(SubtitleDocumentTest, BothStandardsValidateAgainstTheirSchemas) {
    const std::filesystem::path xsd = testsupport::SharedDirectory() / "xsd";
    if (!std::filesystem::exists(xsd) || !testsupport::HaveProgram("xmllint")) {
        GTEST_SKIP() << "no schemas in " << xsd << " or no xmllint";
    }
    testsupport::TempDirectory dir;
    for (const auto& [standard, schema] : {std::pair{base::Standard::Interop, "DCSubtitle.v1.mattsson.xsd"},
                                           std::pair{base::Standard::Smpte, "DCDMSubtitle-2010.xsd"}}) {
        const std::filesystem::path file = dir / schema;
        std::ofstream(file, std::ios::binary) << SubtitleDocumentText(standard, Info(), Cues(), FixedSources());
        const testsupport::ProcessResult result = testsupport::RunProgram(
            {"xmllint", "--nonet", "--noout", "--schema", (xsd / schema).string(), file.string()},
            {"XML_CATALOG_FILES=" + (xsd / "catalog.xml").string()});
        EXPECT_EQ(result.status, 0) << schema << ": " << result.err;
    }
}

}  // namespace
}  // namespace vantrel::packaging
