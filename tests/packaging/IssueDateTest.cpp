#include <chrono>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "packaging/IssueDate.h"

namespace vantrel::packaging::test {
namespace {

using namespace std::chrono;

TEST(IssueDateText, IsTheXmlSchemaDateTimeInUtc) {
    EXPECT_EQ(IssueDateText(GoldenMoment()), "2014-03-07T16:05:09Z");
    EXPECT_EQ(IssueDateText(system_clock::time_point{}), "1970-01-01T00:00:00Z");
    EXPECT_EQ(IssueDateText(sys_days{year{2000} / February / 29} + hours{23} + minutes{59} + seconds{59}),
              "2000-02-29T23:59:59Z");
}

TEST(IssueDateText, TruncatesToWholeSeconds) {
    EXPECT_EQ(IssueDateText(GoldenMoment() + milliseconds{999}), "2014-03-07T16:05:09Z");
    EXPECT_EQ(IssueDateText(GoldenMoment() - microseconds{1}), "2014-03-07T16:05:08Z");
}

TEST(IssueDateText, PadsEveryFieldWithZeros) {
    EXPECT_EQ(IssueDateText(sys_days{year{1701} / January / 2} + hours{3} + minutes{4} + seconds{5}),
              "1701-01-02T03:04:05Z");
}

TEST(IssueDateNow, ReadsTheSystemClock) {
    const std::string before = IssueDateText(system_clock::now());
    const std::string now = IssueDateNow();
    const std::string after = IssueDateText(system_clock::now());
    EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << now;
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace vantrel::packaging::test
