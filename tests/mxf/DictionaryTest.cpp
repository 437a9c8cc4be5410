#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mxf/Dictionary.h"

namespace vantrel::mxf {
namespace {

// Names and ULs are unique; local tags are unique among the properties one standard's files use,
// so that every file's Primer can hold them all.
TEST(Dictionary, NamesUlsAndTagsAreUnique) {
    std::set<std::string_view> names;
    std::set<Ul> uls;
    for (const UlEntry& entry : kDictionary) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_TRUE(uls.insert(entry.ul).second) << entry.name;
        EXPECT_FALSE(entry.symbol.empty()) << entry.name;
        if (entry.kind == UlKind::Property) {
            EXPECT_NE(entry.tagKind, TagKind::None) << entry.name;
            EXPECT_EQ(entry.tagKind == TagKind::Dynamic, entry.localTag >= 0x8000) << entry.name;
        } else {
            EXPECT_EQ(entry.tagKind, TagKind::None) << entry.name;
        }
    }
    for (const base::Standard standard : {base::Standard::Interop, base::Standard::Smpte}) {
        std::set<std::uint16_t> tags;
        for (const UlEntry& entry : kDictionary) {
            if (entry.kind == UlKind::Property && UsedBy(entry, standard)) {
                EXPECT_TRUE(tags.insert(entry.localTag).second) << entry.name << " in " << base::StandardName(standard);
            }
        }
    }
}

TEST(Dictionary, NamedConstantsReferToTheirEntries) {
    EXPECT_EQ(dict::Preface.name, "Preface");
    EXPECT_EQ(FormatUl(dict::Preface.ul), "060e2b34.02530101.0d010101.01012f00");
    EXPECT_EQ(FormatUl(dict::ClosedCompleteHeader.ul), "060e2b34.02050101.0d010201.01020400");
    EXPECT_EQ(FormatUl(dict::InteropOpAtom.ul), "060e2b34.04010101.0d010201.10000000");
    EXPECT_EQ(FormatUl(dict::InteropSubDescriptors.ul), "060e2b34.01010102.06010104.06100000");
    EXPECT_EQ(dict::InteropSubDescriptors.localTag, 0xffff);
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

// The two standards' tables, and how a reader tells a file's standard from its operational pattern:
// on all 16 bytes, the two OP-Atom labels differing in the version byte alone.
TEST(Dictionary, EachStandardHasItsOwnTable) {
    EXPECT_EQ(FormatUl(EntriesFor(base::Standard::Interop).operationalPattern.ul),
              "060e2b34.04010101.0d010201.10000000");
    EXPECT_EQ(FormatUl(EntriesFor(base::Standard::Smpte).operationalPattern.ul), "060e2b34.04010102.0d010201.10000000");
    EXPECT_EQ(FormatUl(EntriesFor(base::Standard::Interop).subDescriptors.ul), "060e2b34.01010102.06010104.06100000");
    EXPECT_EQ(FormatUl(EntriesFor(base::Standard::Smpte).subDescriptors.ul), "060e2b34.01010109.06010104.06100000");
    EXPECT_EQ(StandardOfOperationalPattern(dict::InteropOpAtom.ul), base::Standard::Interop);
    EXPECT_EQ(StandardOfOperationalPattern(dict::SmpteOpAtom.ul), base::Standard::Smpte);
    Ul opOneA = dict::InteropOpAtom.ul;
    opOneA[12] = 0x01;
    opOneA[13] = 0x01;
    opOneA[14] = 0x01;
    EXPECT_EQ(StandardOfOperationalPattern(opOneA), std::nullopt);
    Ul otherVersion = dict::SmpteOpAtom.ul;
    otherVersion[7] = 0x03;
    EXPECT_EQ(StandardOfOperationalPattern(otherVersion), std::nullopt);
}

TEST(Dictionary, FindsEntriesByUlAndByTag) {
    EXPECT_EQ(FindEntry(dict::SmpteOpAtom.ul), &dict::SmpteOpAtom) << "not the Interop label";
    EXPECT_EQ(FindEntry(dict::InteropOpAtom.ul), &dict::InteropOpAtom);
    Ul secondPicture = dict::Jpeg2000Essence.ul;
    secondPicture[15] = 0x02;
    EXPECT_EQ(FindEntry(secondPicture), &dict::Jpeg2000Essence);
    EXPECT_EQ(FindEntry(dict::Track.ul), &dict::Track);
    EXPECT_EQ(FindProperty(0x3f0a), &dict::IndexEntryArray);
    EXPECT_EQ(FindProperty(0x3d32), &dict::ChannelAssignment);
    EXPECT_EQ(FindProperty(0x1234), nullptr);
    EXPECT_EQ(FindProperty(0xffff), nullptr) << "a dynamic tag means what the Primer says";
}

}  // namespace
}  // namespace vantrel::mxf
