#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "packaging/Identifiers.h"

namespace vantrel::packaging::test {
namespace {

TEST(NewUuid, IsVersion4WithTheRfc4122Variant) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 1000; ++i) {
        const base::Uuid id = base::NewUuid();
        EXPECT_EQ(id[6] >> 4, 4);
        EXPECT_EQ(id[8] >> 6, 2);
        const std::string text = base::UuidText(id);
        ASSERT_TRUE(std::regex_match(text, form)) << text;
    }
}

TEST(NewUuid, DoesNotRepeatOverManyDraws) {
    std::set<base::Uuid> seen;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(seen.insert(base::NewUuid()).second) << "repeat after " << i << " draws";
    }
}

TEST(NewUuid, TwoInARowDifferInMostBytes) {
    const base::Uuid a = base::NewUuid();
    const base::Uuid b = base::NewUuid();
    int same = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        same += a[i] == b[i] ? 1 : 0;
    }
    EXPECT_LT(same, 8) << base::UuidText(a) << " " << base::UuidText(b);
}

TEST(UuidText, WritesTheBytesInOrderAsLowerCaseHexWithHyphens) {
    const base::Uuid id = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                           0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    EXPECT_EQ(base::UuidText(id), "01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(base::UuidWideText(id), L"01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(UrnText(id), "urn:uuid:01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_EQ(UrnText(id).size(), 45u);
    EXPECT_EQ(base::UuidText(base::Uuid{}), "00000000-0000-0000-0000-000000000000");
}

TEST(UuidText, ReadsBackThroughTheTestParser) {
    const base::Uuid id = base::NewUuid();
    EXPECT_EQ(UuidFromText(base::UuidText(id)), id);
}

}  // namespace
}  // namespace vantrel::packaging::test
