// The value forms of the schemas' simple types, on the spellings other tools write and near misses.
#include <gtest/gtest.h>

#include "verify/SchemaValues.h"

namespace vantrel::verify::test {
namespace {

struct FormCase {
    ValueForm form;
    const char* text;
    bool valid;
};

TEST(SchemaValuesTest, EachFormTakesItsSpellingsAndNoOther) {
    const FormCase cases[] = {
        {ValueForm::DateTime, "2012-07-17T04:45:18+00:00", true},
        {ValueForm::DateTime, "2026-12-31T16:40:38Z", true},
        {ValueForm::DateTime, "2026-12-31T16:40:38.125", true},
        {ValueForm::DateTime, " 2026-12-31T16:40:38-05:30\n", true},
        {ValueForm::DateTime, "2026-12-31", false},
        {ValueForm::DateTime, "2026-13-01T00:00:00Z", false},
        {ValueForm::DateTime, "2026-12-31 16:40:38Z", false},
        {ValueForm::DateTime, "2026-12-31T16:40:38+0000", false},
        {ValueForm::Uuid, "urn:uuid:6affb8ee-0020-4dff-a53c-17652F6358AB", true},
        {ValueForm::Uuid, "6affb8ee-0020-4dff-a53c-17652f6358ab", false},
        {ValueForm::Uuid, "urn:uuid:6affb8ee-0020-4dff-a53c17652f6358ab0", false},
        {ValueForm::PositiveInteger, "1373", true},
        {ValueForm::PositiveInteger, "+00001", true},
        {ValueForm::PositiveInteger, "0", false},
        {ValueForm::PositiveInteger, "-4", false},
        {ValueForm::NonNegativeInteger, "0", true},
        {ValueForm::NonNegativeInteger, "1.0", false},
        {ValueForm::Long, "-9223372036854775808", true},
        {ValueForm::Long, "9223372036854775808", false},
        {ValueForm::Rational, "24 1", true},
        {ValueForm::Rational, "24000\t1001", true},
        {ValueForm::Rational, "24", false},
        {ValueForm::Rational, "24 1 1", false},
        {ValueForm::Rational, "24/1", false},
        {ValueForm::Boolean, "true", true},
        {ValueForm::Boolean, "0", true},
        {ValueForm::Boolean, "True", false},
        {ValueForm::Language, "en", true},
        {ValueForm::Language, "en-US", true},
        {ValueForm::Language, "zh-Hant-TW", true},
        {ValueForm::Language, "en_US", false},
        {ValueForm::Language, "1en", false},
        {ValueForm::Language, "", false},
        {ValueForm::Text, "", true},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(IsOfForm(c.form, c.text), c.valid) << FormDescription(c.form) << ": '" << c.text << "'";
    }
}

}  // namespace
}  // namespace vantrel::verify::test
