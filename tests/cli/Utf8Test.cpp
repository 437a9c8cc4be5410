// SPDX-License-Identifier: MIT
// Paths and messages shown on one line of a terminal: well-formed UTF-8 as it is, anything else
// escaped byte by byte.
#include <string>

#include <gtest/gtest.h>

#include "host/cli/Utf8.h"

namespace vantrel::hosting::cli {
namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    bool utf8;
    std::string printable;
};

class PrintableTest : public testing::TestWithParam<TextCase> {};

TEST_P(PrintableTest, EscapesWhatIsNotWellFormedOrPrintable) {
    const TextCase& c = GetParam();
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Printable(c.bytes), c.printable);
    EXPECT_EQ(Printable(Printable(c.bytes)), c.printable) << "escaping twice changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, PrintableTest,
    testing::Values(TextCase{"Ascii", "out/My Film", true, "out/My Film"},
                    TextCase{"TwoToFourByteForms", "caf\xC3\xA9 \xE6\x98\xA0\xE7\x94\xBB \xF0\x9F\x8E\xAC", true,
                             "caf\xC3\xA9 \xE6\x98\xA0\xE7\x94\xBB \xF0\x9F\x8E\xAC"},
                    TextCase{"Latin1Byte", "caf\xE9", false, "caf\\xE9"},
                    TextCase{"CutShort", "caf\xC3", false, "caf\\xC3"},
                    TextCase{"Overlong", "\xC0\xAF", false, "\\xC0\\xAF"},
                    TextCase{"OverlongThreeBytes", "\xE0\x80\xAF", false, "\\xE0\\x80\\xAF"},
                    TextCase{"Surrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
                    TextCase{"BeyondUnicode", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
                    TextCase{"StrayContinuation", "a\x80z", false, "a\\x80z"},
                    TextCase{"ControlCharacters", std::string("a\nb\tc\x7F", 6), true, "a\\x0Ab\\x09c\\x7F"},
                    TextCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::hosting::cli
