#include <gtest/gtest.h>

#include "subtitle/AssMarkup.h"

namespace vantrel::subtitle {
namespace {

// Lines as text, runs marked "<i>", "<b>" or "<bi>" where styled, lines joined by "|".
std::string Render(const CueText& text) {
    std::string out;
    for (const CueLine& line : text.lines) {
        if (!out.empty()) {
            out += "|";
        }
        for (const TextRun& run : line) {
            const std::string mark = std::string(run.bold ? "b" : "") + (run.italic ? "i" : "");
            out += mark.empty() ? run.text : "<" + mark + ">" + run.text + "</" + mark + ">";
        }
    }
    return out;
}

const char* PlaceName(VerticalPlace place) {
    switch (place) {
        case VerticalPlace::Top:
            return "top";
        case VerticalPlace::Middle:
            return "middle";
        case VerticalPlace::Bottom:
            break;
    }
    return "bottom";
}

constexpr const char* kHeader =
    "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic, Alignment\n"
    "Style: Default,Arial,20,&H00FFFFFF,0,0,2\n"
    "Style: Sign,Arial,20,&H00FFFFFF,-1,0,8\n"
    "Style: Thought,Arial,20,&H00FFFFFF,0,-1,2\n\n[Events]\n";

struct MarkupCase {
    const char* name;
    const char* event;
    const char* text;
    const char* place;
};

class AssMarkupTable : public testing::TestWithParam<MarkupCase> {};

TEST_P(AssMarkupTable, KeepsTextStylesLinesAndPlace) {
    const AssStyles styles(kHeader);
    const CueText text = ParseAssEvent(GetParam().event, styles);
    EXPECT_EQ(Render(text), GetParam().text);
    EXPECT_STREQ(PlaceName(text.place), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AssMarkupTable,
    testing::Values(
        MarkupCase{"Plain", "0,0,Default,,0,0,0,,Bonjour, ça va ?", "Bonjour, ça va ?", "bottom"},
        MarkupCase{"TwoLines", "0,0,Default,,0,0,0,,Первая строка\\NВторая", "Первая строка|Вторая", "bottom"},
        MarkupCase{"Italic", "0,0,Default,,0,0,0,,{\\i1}Whispers{\\i0} aloud", "<i>Whispers</i> aloud", "bottom"},
        MarkupCase{"BoldWeight", "0,0,Default,,0,0,0,,{\\b700}Loud{\\b0}", "<b>Loud</b>", "bottom"},
        MarkupCase{"TopByTag", "0,0,Default,,0,0,0,,{\\an8}Up here", "Up here", "top"},
        MarkupCase{"MiddleByLegacyTag", "0,0,Default,,0,0,0,,{\\a10}Centre", "Centre", "middle"},
        MarkupCase{"TopAndBoldByStyle", "0,0,Sign,,0,0,0,,EXIT", "<b>EXIT</b>", "top"},
        MarkupCase{"ItalicStyleReset", "0,0,Thought,,0,0,0,,Hmm {\\i0}no {\\r}yes", "<i>Hmm </i>no <i>yes</i>",
                   "bottom"},
        MarkupCase{"OtherTagsDropped", "0,0,Default,,0,0,0,,{\\pos(10,20)\\c&H0000FF&\\fs30}Red", "Red", "bottom"},
        MarkupCase{"DrawingDropped", "0,0,Default,,0,0,0,,{\\p1}m 0 0 l 10 10{\\p0}Sign", "Sign", "bottom"},
        MarkupCase{"HardSpace", "0,0,Default,,0,0,0,,a\\hb",
                   "a\xC2\xA0"
                   "b",
                   "bottom"},
        MarkupCase{"EmptyLinesDropped", "0,0,Default,,0,0,0,,\\N\\NOnly\\N", "Only", "bottom"},
        MarkupCase{"UnknownStyleIsDefault", "0,0,Nope,,0,0,0,,x", "x", "bottom"},
        MarkupCase{"TextAlone", "Just text", "Just text", "bottom"}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST(AssStylesTest, ReadsSsaAlignments) {
    const AssStyles styles(
        "[V4 Styles]\nFormat: Name, Fontname, Bold, Italic, Alignment\nStyle: Top,Arial,0,1,6\n"
        "Style: Mid,Arial,0,0,10\n");
    EXPECT_EQ(styles.Of("Top").place, VerticalPlace::Top);
    EXPECT_TRUE(styles.Of("*top").italic);
    EXPECT_EQ(styles.Of("Mid").place, VerticalPlace::Middle);
    EXPECT_EQ(styles.Of("Other").place, VerticalPlace::Bottom);
}

TEST(CueTest, CountsCharactersNotBytes) {
    EXPECT_EQ(CharacterCount({{"Ça"}, {" Привет"}}), 9u);
    EXPECT_TRUE(IsBlank({{{{"  "}}, {}}, VerticalPlace::Bottom}));
    EXPECT_FALSE(IsBlank({{{{" a "}}}, VerticalPlace::Bottom}));
}

}  // namespace
}  // namespace vantrel::subtitle
