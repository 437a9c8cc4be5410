// Our track files against the ones asdcplib wrote from the same codestreams and samples
// (fixtures/interop-reference): the same KLV packets in the same order, the same partition packs,
// Primer, index and RIP, the same values in every header set but for identifiers, dates and the
// identification set, and the same essence bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "mxf/Dictionary.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "mxf/Preface.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

constexpr std::uint64_t kEssenceStart = 16384;

#define VANTREL_REQUIRE_REFERENCE(dir)                                                                       \
    const auto dir = ReferenceDirectory();                                                                   \
    if (!dir) {                                                                                              \
        GTEST_SKIP() << "fixtures/interop-reference not found under VANTREL_SHARED_DIR (" VANTREL_SHARED_DIR \
                        " or the environment variable): the comparison with asdcplib's files needs them";    \
    }

struct KeyLine {
    std::uint64_t offset;
    std::string key;
    std::uint64_t length;
    std::string name;
};

// "@0x00000000: 060e2b34.02050101.0d010201.01020400  len:     120 (ClosedCompleteHeader)"
std::vector<KeyLine> ReadKeyList(const std::filesystem::path& path) {
    std::vector<KeyLine> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        unsigned long long offset = 0;
        unsigned long long length = 0;
        char key[64] = {};
        char name[128] = {};
        if (std::sscanf(line.c_str(), "@0x%llx: %63s len: %llu (%127[^)])", &offset, key, &length, name) == 4) {
            lines.push_back({offset, key, length, name});
        }
    }
    return lines;
}

// The Primer section of asdcp-info's dump: "  02 01: 060e2b34.01010102.04070100.00000000 Name".
std::vector<std::pair<std::uint16_t, std::string>> ReadDumpPrimer(const std::filesystem::path& path) {
    std::vector<std::pair<std::uint16_t, std::string>> entries;
    std::ifstream file(path);
    std::string line;
    bool inPrimer = false;
    while (std::getline(file, line)) {
        if (line.rfind("Primer: ", 0) == 0) {
            inPrimer = true;
            continue;
        }
        if (!inPrimer) {
            continue;
        }
        unsigned high = 0;
        unsigned low = 0;
        char ul[64] = {};
        if (std::sscanf(line.c_str(), " %2x %2x: %63s", &high, &low, ul) != 3) {
            break;
        }
        entries.emplace_back(static_cast<std::uint16_t>(high << 8 | low), ul);
    }
    return entries;
}

std::string DumpValue(const std::filesystem::path& path, const std::string& label) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const auto at = line.find(label + ":");
        if (at != std::string::npos && line.find_first_not_of(' ') == at) {
            std::string value = line.substr(at + label.size() + 1);
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

bool IsLocalSet(const Ul& key) { return key[4] == 0x02 && key[5] == 0x53; }

std::string NameOf(const Ul& key) {
    const UlEntry* entry = FindEntry(key);
    return entry != nullptr ? std::string(entry->symbol) : "unknown " + FormatUl(key);
}

Uuid UuidAt(const Bytes& value, std::size_t offset) {
    Uuid uuid{};
    std::copy(value.begin() + static_cast<std::ptrdiff_t>(offset),
              value.begin() + static_cast<std::ptrdiff_t>(offset + 16), uuid.begin());
    return uuid;
}

std::u16string Utf16(const Bytes& value) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        text += static_cast<char16_t>(value[i] << 8 | value[i + 1]);
    }
    return text;
}

// The order of the KLV packets, with keys, names and sizes, as the reference's key list gives them.
void ExpectKeyListMatches(const std::vector<Packet>& ours, const std::filesystem::path& keyListPath) {
    const std::vector<KeyLine> reference = ReadKeyList(keyListPath);
    ASSERT_FALSE(reference.empty()) << keyListPath;
    ASSERT_EQ(ours.size(), reference.size()) << "number of KLV packets";
    std::size_t identification = 0;
    std::size_t fill = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        if (reference[i].name == "Identification") {
            identification = i;
        }
        if (reference[i].name == "KLVFill") {
            fill = i;
        }
    }
    ASSERT_LT(identification, fill);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        SCOPED_TRACE("packet " + std::to_string(i) + " (" + reference[i].name + ")");
        EXPECT_EQ(FormatUl(ours[i].key), reference[i].key);
        EXPECT_EQ(NameOf(ours[i].key), reference[i].name);
        // Our identification set's strings differ in length; the fill makes it up, so that every
        // packet from the first essence element on is where the reference has it.
        if (i != identification && i != fill) {
            EXPECT_EQ(ours[i].length, reference[i].length);
        }
        if (i <= identification || i > fill) {
            EXPECT_EQ(ours[i].offset, reference[i].offset);
        }
    }
    EXPECT_EQ(ours[fill + 1].offset, kEssenceStart);
}

void ExpectIdentificationIsOurs(const std::vector<Item>& ours, const std::vector<Item>& reference) {
    ASSERT_EQ(ours.size(), reference.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].tag, reference[i].tag) << "item " << i;
    }
    const WriterIdentification& vantrel = VantrelIdentification();
    ASSERT_NE(FindItem(ours, 0x3c01), nullptr);
    EXPECT_TRUE(Utf16(FindItem(ours, 0x3c01)->value) == u"Vantrel");
    EXPECT_TRUE(Utf16(FindItem(ours, 0x3c02)->value) == u"Vantrel DCP");
    EXPECT_TRUE(Utf16(FindItem(ours, 0x3c04)->value) == u"0.1.0");
    EXPECT_EQ(UuidAt(FindItem(ours, 0x3c05)->value, 0), vantrel.productUid);
    EXPECT_NE(FindItem(ours, 0x3c05)->value, FindItem(reference, 0x3c05)->value) << "asdcplib's product UUID";
    EXPECT_EQ(FindItem(ours, 0x3c03)->value, (Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

// Every set, item by item. InstanceUIDs differ, so references are compared through the map from
// our InstanceUIDs to the reference's, set by set; dates and the material package's UMID material
// number (random in both) are not compared.
void ExpectSameSets(const Bytes& ours, const std::vector<Packet>& ourPackets, const Bytes& reference,
                    const std::vector<Packet>& referencePackets) {
    ASSERT_EQ(ourPackets.size(), referencePackets.size());
    std::map<Uuid, Uuid> toReference;
    std::set<Uuid> referenceIds;
    for (std::size_t i = 0; i < ourPackets.size(); ++i) {
        if (!IsLocalSet(ourPackets[i].key)) {
            continue;
        }
        const std::vector<Item> ourItems = ReadItems(ours, ourPackets[i]);
        const std::vector<Item> referenceItems = ReadItems(reference, referencePackets[i]);
        const Item* ourId = FindItem(ourItems, 0x3c0a);
        const Item* referenceId = FindItem(referenceItems, 0x3c0a);
        ASSERT_TRUE(ourId != nullptr && referenceId != nullptr) << "set " << i << " without InstanceUID";
        EXPECT_TRUE(toReference.emplace(UuidAt(ourId->value, 0), UuidAt(referenceId->value, 0)).second)
            << "InstanceUID used twice";
        referenceIds.insert(UuidAt(referenceId->value, 0));
    }
    EXPECT_EQ(referenceIds.size(), toReference.size());
    auto mapped = [&](const Uuid& ourId) {
        const auto found = toReference.find(ourId);
        return found == toReference.end() ? Uuid{} : found->second;
    };
    const std::set<std::uint16_t> dates{0x3b02, 0x4404, 0x4405, 0x3c06};
    const std::set<std::uint16_t> references{0x3b08, 0x3b03, 0x4803, 0x4701};
    // Batches are unordered (asdcplib sorts them by value, so the order follows the random UUIDs);
    // arrays are ordered.
    const std::set<std::uint16_t> referenceBatches{0x3b06, 0x1901, 0x1902};
    const std::set<std::uint16_t> referenceArrays{0x4403, 0x1001, 0xffff};

    for (std::size_t i = 0; i < ourPackets.size(); ++i) {
        const Ul& key = ourPackets[i].key;
        SCOPED_TRACE("packet " + std::to_string(i) + " (" + NameOf(key) + ")");
        if (!IsLocalSet(key)) {
            continue;
        }
        const std::vector<Item> ourItems = ReadItems(ours, ourPackets[i]);
        const std::vector<Item> referenceItems = ReadItems(reference, referencePackets[i]);
        if (key == dict::Identification.ul) {
            ExpectIdentificationIsOurs(ourItems, referenceItems);
            continue;
        }
        ASSERT_EQ(ourItems.size(), referenceItems.size());
        for (std::size_t j = 0; j < ourItems.size(); ++j) {
            const Item& our = ourItems[j];
            const Item& theirs = referenceItems[j];
            SCOPED_TRACE("item " + std::to_string(j));
            ASSERT_EQ(our.tag, theirs.tag);
            ASSERT_EQ(our.value.size(), theirs.value.size()) << "tag " << std::hex << our.tag;
            if (our.tag == 0x3c0a || dates.contains(our.tag)) {
                continue;
            }
            if (references.contains(our.tag)) {
                EXPECT_EQ(mapped(UuidAt(our.value, 0)), UuidAt(theirs.value, 0)) << "tag " << std::hex << our.tag;
            } else if (referenceBatches.contains(our.tag) || referenceArrays.contains(our.tag)) {
                EXPECT_EQ(Slice(our.value, 0, 8), Slice(theirs.value, 0, 8));
                std::vector<Uuid> ourIds;
                std::vector<Uuid> theirIds;
                for (std::size_t at = 8; at + 16 <= our.value.size(); at += 16) {
                    ourIds.push_back(mapped(UuidAt(our.value, at)));
                    theirIds.push_back(UuidAt(theirs.value, at));
                }
                if (referenceBatches.contains(our.tag)) {
                    std::sort(ourIds.begin(), ourIds.end());
                    std::sort(theirIds.begin(), theirIds.end());
                }
                EXPECT_EQ(ourIds, theirIds) << "tag " << std::hex << our.tag;
            } else if (our.tag == 0x4401 && key == dict::MaterialPackage.ul) {
                EXPECT_EQ(Slice(our.value, 0, 16), Slice(theirs.value, 0, 16));
            } else {
                EXPECT_EQ(our.value, theirs.value) << "tag " << std::hex << our.tag;
            }
        }
    }
}

// Packs, Primer, RIP and essence: the same bytes.
void ExpectSameNonSetPackets(const Bytes& ours, const std::vector<Packet>& ourPackets, const Bytes& reference,
                             const std::vector<Packet>& referencePackets) {
    ASSERT_EQ(ourPackets.size(), referencePackets.size());
    for (std::size_t i = 0; i < ourPackets.size(); ++i) {
        const Ul& key = ourPackets[i].key;
        if (IsLocalSet(key) || key == dict::KlvFill.ul) {
            continue;
        }
        SCOPED_TRACE("packet " + std::to_string(i) + " (" + NameOf(key) + ")");
        EXPECT_EQ(ourPackets[i].berSize, referencePackets[i].berSize);
        EXPECT_TRUE(Slice(ours, ourPackets[i].valueOffset, ourPackets[i].length) ==
                    Slice(reference, referencePackets[i].valueOffset, referencePackets[i].length));
    }
    const std::uint64_t footer = U64(&ours[ourPackets[0].valueOffset + 24]);
    ASSERT_EQ(footer, U64(&reference[referencePackets[0].valueOffset + 24]));
    EXPECT_TRUE(Slice(ours, kEssenceStart, footer - kEssenceStart) ==
                Slice(reference, kEssenceStart, footer - kEssenceStart))
        << "essence bytes";
}

void ExpectPrimerMatchesDump(const Bytes& ours, const std::vector<Packet>& packets, const std::filesystem::path& dump) {
    const auto dumpPrimer = ReadDumpPrimer(dump);
    ASSERT_FALSE(dumpPrimer.empty());
    ASSERT_EQ(packets[1].key, dict::Primer.ul);
    const std::uint64_t value = packets[1].valueOffset;
    ASSERT_EQ(U32(&ours[value]), dumpPrimer.size());
    ASSERT_EQ(U32(&ours[value + 4]), 18u);
    for (std::size_t i = 0; i < dumpPrimer.size(); ++i) {
        const std::uint64_t item = value + 8 + 18 * i;
        Ul ul{};
        std::copy(ours.begin() + static_cast<std::ptrdiff_t>(item + 2),
                  ours.begin() + static_cast<std::ptrdiff_t>(item + 18), ul.begin());
        EXPECT_EQ(U16(&ours[item]), dumpPrimer[i].first) << "primer entry " << i;
        EXPECT_EQ(FormatUl(ul), dumpPrimer[i].second) << "primer entry " << i;
    }
}

void ExpectMatchesReference(const std::filesystem::path& ourFile, const std::filesystem::path& referenceDir,
                            const std::string& stem) {
    const Bytes ours = ReadFile(ourFile);
    const Bytes reference = ReadFile(referenceDir / (stem + ".mxf"));
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(ours.size(), reference.size());
    const std::vector<Packet> ourPackets = ReadPackets(ours);
    const std::vector<Packet> referencePackets = ReadPackets(reference);
    ExpectKeyListMatches(ourPackets, referenceDir / (stem + ".klv-keys.txt"));
    ExpectPrimerMatchesDump(ours, ourPackets, referenceDir / (stem + ".asdcp-info.txt"));
    ExpectSameNonSetPackets(ours, ourPackets, reference, referencePackets);
    ExpectSameSets(ours, ourPackets, reference, referencePackets);
}

TEST(ReferenceComparison, PictureFileMatchesAsdcplibs) {
    VANTREL_REQUIRE_REFERENCE(reference);
    EXPECT_EQ(DumpValue(*reference / "interop_j2k_24.asdcp-info.txt", "AssetUUID"),
              "11111111-2222-3333-4444-555555555555");
    TempDirectory dir;
    const auto path = dir / "picture.mxf";
    {
        packaging::PictureTrackInfo info{
            2048.0f / 1080.0f, 24, 1, 3, ParseUuid("11111111-2222-3333-4444-555555555555"), 1080, 2048};
        mxf::J2kMxfFileWriter writer(path.wstring(), info);
        std::int32_t frame = 0;
        for (const char* name : {"f01.j2c", "f02.j2c", "f03.j2c"}) {
            const Bytes codestream = ReadFile(*reference / "j2c" / name);
            ASSERT_FALSE(codestream.empty()) << name;
            writer.WriteFrame(codestream.data(), frame++, static_cast<std::uint32_t>(codestream.size()));
        }
        writer.Finish();
    }
    ExpectMatchesReference(path, *reference, "interop_j2k_24");
}

void WriteSound(const std::filesystem::path& path, const Bytes& samples, std::int64_t rate, std::int32_t channels,
                const Uuid& assetId, std::uint32_t expectedFrames) {
    packaging::SoundTrackInfo info{rate, 1,       48000,    1,           24, static_cast<std::int32_t>(expectedFrames),
                                   0,    assetId, channels, channels * 3};
    mxf::PcmMxfFileWriter writer(path.wstring(), info);
    const std::size_t frameBytes = writer.FrameCapacity();
    std::int32_t frame = 0;
    for (std::size_t at = 0; at < samples.size(); at += frameBytes) {
        const std::size_t size = std::min(frameBytes, samples.size() - at);
        writer.WriteFrame(samples.data() + at, frame++, static_cast<std::uint32_t>(size));
    }
    writer.Finish();
}

struct SoundCase {
    const char* stem;
    const char* wav;
    std::int64_t rate;
    std::int32_t channels;
    std::uint32_t frames;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.stem; }

class SoundReference : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundReference, SoundFileMatchesAsdcplibs) {
    VANTREL_REQUIRE_REFERENCE(reference);
    const SoundCase& c = GetParam();
    const std::string info = std::string(c.stem) + ".asdcp-info.txt";
    const std::string assetId = DumpValue(*reference / info, "AssetUUID");
    ASSERT_EQ(assetId.size(), 36u) << "asset UUID in " << info;
    const Bytes samples = WavSamples(*reference / c.wav);
    TempDirectory dir;
    const auto path = dir / "sound.mxf";
    WriteSound(path, samples, c.rate, c.channels, ParseUuid(assetId), c.frames);
    ExpectMatchesReference(path, *reference, c.stem);
}

INSTANTIATE_TEST_SUITE_P(ReferenceComparison, SoundReference,
                         ::testing::Values(SoundCase{"interop_pcm_stereo_24", "stereo_48k24.wav", 24, 2, 24},
                                           SoundCase{"interop_pcm_51_25", "six_48k24.wav", 25, 6, 25}),
                         [](const auto& info) { return std::string(info.param.stem).substr(12); });

}  // namespace
}  // namespace vantrel::mxf::test
