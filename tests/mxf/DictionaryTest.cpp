#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mxf/Dictionary.h"

namespace vantrel::mxf {
namespace {

TEST(Dictionary, NamesUlsAndTagsAreUnique) {
    std::set<std::string_view> names;
    std::set<Ul> uls;
    std::set<std::uint16_t> tags;
    for (const UlEntry& entry : kDictionary) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_TRUE(uls.insert(entry.ul).second) << entry.name;
        EXPECT_FALSE(entry.symbol.empty()) << entry.name;
        if (entry.kind == UlKind::Property) {
            EXPECT_NE(entry.tagKind, TagKind::None) << entry.name;
            EXPECT_TRUE(tags.insert(entry.localTag).second) << entry.name;
            EXPECT_EQ(entry.tagKind == TagKind::Dynamic, entry.localTag >= 0x8000) << entry.name;
        } else {
            EXPECT_EQ(entry.tagKind, TagKind::None) << entry.name;
        }
    }
}

TEST(Dictionary, NamedConstantsReferToTheirEntries) {
    EXPECT_EQ(dict::Preface.name, "Preface");
    EXPECT_EQ(FormatUl(dict::Preface.ul), "060e2b34.02530101.0d010101.01012f00");
    EXPECT_EQ(FormatUl(dict::ClosedCompleteHeader.ul), "060e2b34.02050101.0d010201.01020400");
    EXPECT_EQ(FormatUl(dict::InteropOpAtom.ul), "060e2b34.04010101.0d010201.10000000");
    EXPECT_EQ(FormatUl(dict::SubDescriptors.ul), "060e2b34.01010102.06010104.06100000");
    EXPECT_EQ(dict::SubDescriptors.localTag, 0xffff);
    EXPECT_EQ(dict::InstanceUid.localTag, 0x3c0a);
    EXPECT_EQ(dict::KlvFill.ul[7], 0x02);
}

// How asdcplib compares labels: set keys without the version byte, essence keys also without the
// element number, the OP label and the fill exactly.
struct MatchCase {
    const UlEntry& entry;
    std::size_t changedByte;
    bool matches;
};

TEST(Dictionary, MatchModes) {
    const MatchCase cases[] = {
        {dict::Preface, 7, true},          {dict::Preface, 13, false},         {dict::Jpeg2000Essence, 7, true},
        {dict::Jpeg2000Essence, 15, true}, {dict::Jpeg2000Essence, 14, false}, {dict::WaveEssence, 12, false},
        {dict::InteropOpAtom, 7, false},   {dict::KlvFill, 7, false},          {dict::Jpeg2000FrameWrapping, 7, true},
    };
    for (const MatchCase& c : cases) {
        Ul ul = c.entry.ul;
        ul[c.changedByte] ^= 0x01;
        EXPECT_EQ(Matches(c.entry, ul), c.matches) << c.entry.name << " byte " << c.changedByte;
        EXPECT_TRUE(Matches(c.entry, c.entry.ul)) << c.entry.name;
    }
}

TEST(Dictionary, FindsEntriesByUlAndByTag) {
    Ul smpteOpAtom = dict::InteropOpAtom.ul;
    smpteOpAtom[7] = 0x02;
    EXPECT_EQ(FindEntry(smpteOpAtom), nullptr) << "SMPTE OP-Atom is not the Interop label";
    Ul secondPicture = dict::Jpeg2000Essence.ul;
    secondPicture[15] = 0x02;
    EXPECT_EQ(FindEntry(secondPicture), &dict::Jpeg2000Essence);
    EXPECT_EQ(FindEntry(dict::Track.ul), &dict::Track);
    EXPECT_EQ(FindProperty(0x3f0a), &dict::IndexEntryArray);
    EXPECT_EQ(FindProperty(0x1234), nullptr);
}

}  // namespace
}  // namespace vantrel::mxf
