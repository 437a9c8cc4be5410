/*
 * Checks how a language code picks a column and how a row and a column pick a text. Column 0 is
 * English and also the fallback for the unknown codes tried here. A lookup either names its column
 * or leaves it to the global languageColumn, so a test that changes that global has to put it back
 * for the tests that follow.
 */
#include "plugin/LabelTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vantrel::plugin {
namespace {

struct CodeCase {
    const char* code;
    std::int32_t column;
};

class LanguageColumnTest : public testing::TestWithParam<CodeCase> {};

TEST_P(LanguageColumnTest, MatchesOnlyTheWholeCode) {
    EXPECT_EQ(LanguageColumnFromCode(GetParam().code), GetParam().column) << GetParam().code;
}

// The last four cases are near misses: wrong case, language alone, a longer code and a trailing
// space. They give 0 like an unknown code, so neither a prefix nor a case-blind comparison would
// pass.
INSTANTIATE_TEST_SUITE_P(Codes, LanguageColumnTest,
                         testing::Values(CodeCase{"en_US", 0}, CodeCase{"", 0}, CodeCase{"xx_XX", 0},
                                         CodeCase{"ru_RU", 1}, CodeCase{"zh_CN", 2}, CodeCase{"zh_TW", 3},
                                         CodeCase{"de_DE", 4}, CodeCase{"fr_FR", 5}, CodeCase{"pt_BR", 6},
                                         CodeCase{"nl_NL", 7}, CodeCase{"ko_KR", 8}, CodeCase{"ja_JP", 9},
                                         CodeCase{"cs_CZ", 10}, CodeCase{"es_ES", 11}, CodeCase{"sv_SE", 12},
                                         CodeCase{"tr_TR", 13}, CodeCase{"it_IT", 14}, CodeCase{"pl_PL", 15},
                                         CodeCase{"de_de", 0}, CodeCase{"de", 0}, CodeCase{"ru_RU.UTF-8", 0},
                                         CodeCase{"pl_PL ", 0}));

TEST(LabelTableTest, EveryTextExists) {
    // Casting the counter to LabelRow covers the table only while the row values run from 0 to
    // kRowCount - 1 without gaps.
    for (std::int32_t row = 0; row < LabelTable::kRowCount; ++row) {
        for (std::int32_t column = 0; column < LabelTable::kColumnCount; ++column) {
            const char16_t* text = LabelTable::Text(static_cast<LabelRow>(row), column);
            // Has to stop the test on null, because building a std::u16string from a null pointer
            // is undefined.
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(std::u16string(text).empty()) << "row " << row << ", column " << column;
        }
    }
}

TEST(LabelTableTest, SampleTextsOfSeveralLanguages) {
    // The std::u16string makes this a comparison of characters; two bare pointers would be
    // compared by address.
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelWidth, 15)), u"Szerokość");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelWebsite, 15)), u"Witryna firmy Ombrix");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelFrameRate, 5)), u"Fréquence d\u2019images");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelStereo, 1)), u"Стерео");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelProgressive, 0)), u"Progressive");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelSquarePixels, 9)), u"正方形ピクセル \uFF081.0\uFF09");
    // The brackets differ between columns: full-width ones here in column 2, plain ASCII ones in
    // column 3 below.
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelScope, 2)), u"2048x858 \uFF08示波器\uFF09");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelFlat, 3)), u"1998x1080 (遮幅寬螢幕)");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelStandard, 5)), u"Norme");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelResolution, 13)), u"Çözünürlük");
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelSmpte, 8)), u"SMPTE");
}

// Every language has its own words for these; only the terms (AES-128, DKDM) are shared.
TEST(LabelTableTest, EncryptionTextsAreTranslated) {
    for (const LabelRow row : {LabelRow::LabelEncrypt, LabelRow::LabelEncryptedSummary}) {
        const std::u16string english = LabelTable::Text(row, 0);
        for (std::int32_t column = 1; column < LabelTable::kColumnCount; ++column) {
            EXPECT_NE(std::u16string(LabelTable::Text(row, column)), english)
                << "row " << static_cast<int>(row) << ", column " << column;
        }
    }
}

TEST(LabelTableTest, FrenchAndSpanish24BitsKeepANoBreakSpace) {
    for (const std::int32_t column : {5, 11}) {
        const std::u16string text = LabelTable::Text(LabelRow::Label24Bit, column);
        // Seven units are two digits, the space and "bits"; the size is asserted first so that
        // text[2] exists.
        ASSERT_EQ(text.size(), 7u);
        EXPECT_EQ(text[2], char16_t{0x00A0}) << "column " << column;
    }
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::Label24Bit, 6)), u"24 bits");
}

TEST(LabelTableTest, RussianWebsiteStartsWithLatinCapitalC) {
    const std::u16string text = LabelTable::Text(LabelRow::LabelWebsite, 1);
    ASSERT_FALSE(text.empty());
    // U+0043 is the Latin letter. The Cyrillic one, U+0421, looks the same on screen, so only the
    // code value tells them apart.
    EXPECT_EQ(text[0], char16_t{0x0043});
    EXPECT_EQ(text.substr(1), u"айт Ombrix");
}

TEST(LabelTableTest, CurrentColumnIsUsedAtEachLookup) {
    // The global is shared by the whole test program. The checks are EXPECT and not ASSERT, so a
    // mismatch still reaches the line that restores it.
    const std::int32_t saved = languageColumn;
    languageColumn = 4;
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelHeight)), u"Höhe");
    languageColumn = 0;
    EXPECT_EQ(std::u16string(LabelTable::Text(LabelRow::LabelHeight)), u"Height");
    languageColumn = saved;
}

TEST(LabelTableTest, OutsideTheTableIsAnError) {
    // Valid columns are 0 to 15, so 16 is the first one past the end, as kRowCount is for the
    // rows.
    EXPECT_THROW(LabelTable::Text(LabelRow::LabelWidth, 16), std::out_of_range);
    EXPECT_THROW(LabelTable::Text(LabelRow::LabelWidth, -1), std::out_of_range);
    EXPECT_THROW(LabelTable::Text(static_cast<LabelRow>(LabelTable::kRowCount), 0), std::out_of_range);
}

}  // namespace
}  // namespace vantrel::plugin
