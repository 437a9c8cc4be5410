// SMPTE track files: their partitions as SMPTE 429-3 lays them out, their header sets against the
// SMPTE package another tool made (fixtures/smpte-package), the channel labels of each layout, what
// the writer refuses, and our reader on both.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "mxf/Dictionary.h"
#include "mxf/Error.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/MxfReader.h"
#include "mxf/PcmMxfFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

using testing::HasSubstr;

constexpr std::uint64_t kBodyPartition = 16384;
constexpr std::uint64_t kEssenceStart = kBodyPartition + 140;

#define VANTREL_REQUIRE_SMPTE_FIXTURE(dir)                                                                        \
    const auto dir = SharedFixture("smpte-package");                                                              \
    if (!dir) {                                                                                                   \
        GTEST_SKIP() << "fixtures/smpte-package not found under VANTREL_SHARED_DIR (" VANTREL_SHARED_DIR          \
                        " or the environment variable): the comparison with another tool's SMPTE files needs it"; \
    }

PictureTrackParameters SmptePicture(std::int64_t width, std::int64_t height, const Uuid& assetId = Uuid{7}) {
    PictureTrackParameters parameters;
    parameters.storedWidth = width;
    parameters.storedHeight = height;
    parameters.assetId = assetId;
    parameters.standard = base::Standard::Smpte;
    return parameters;
}

SoundTrackParameters SmpteSound(std::int32_t channels, const std::string& language = "en-US",
                                const Uuid& assetId = Uuid{8}) {
    SoundTrackParameters parameters;
    parameters.channelCount = channels;
    parameters.blockAlign = channels * 3;
    parameters.assetId = assetId;
    parameters.standard = base::Standard::Smpte;
    parameters.language = language;
    return parameters;
}

std::filesystem::path WritePicture(const std::filesystem::path& path, const PictureTrackParameters& parameters,
                                   const std::vector<Bytes>& frames) {
    J2kTrackFileWriter writer(path.string(), parameters);
    for (const Bytes& frame : frames) {
        writer.WriteFrame(frame.data(), frame.size());
    }
    writer.Finish();
    return path;
}

std::filesystem::path WriteSound(const std::filesystem::path& path, const SoundTrackParameters& parameters,
                                 const std::vector<Bytes>& frames) {
    PcmTrackFileWriter writer(path.string(), parameters);
    for (const Bytes& frame : frames) {
        writer.WriteFrame(frame.data(), frame.size());
    }
    writer.Finish();
    return path;
}

std::vector<Bytes> FramesOf(const MxfReader& reader) {
    std::vector<Bytes> frames;
    for (std::int64_t i = 0; i < reader.FrameCount(); ++i) {
        frames.push_back(reader.ReadFrame(i));
    }
    return frames;
}

Ul UlAt(const Bytes& bytes, std::size_t offset) {
    Ul ul{};
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + 16), ul.begin());
    return ul;
}

// A file's KLV packets, and its local sets with every item named by the property UL its Primer gives.
struct ParsedFile {
    struct Set {
        Ul key;
        std::vector<std::pair<Ul, Bytes>> items;
    };

    Bytes bytes;
    std::vector<Packet> packets;
    std::vector<Set> sets;

    explicit ParsedFile(const std::filesystem::path& path) : bytes(ReadFile(path)), packets(ReadPackets(bytes)) {
        std::map<std::uint16_t, Ul> primer;
        for (const Packet& packet : packets) {
            if (packet.key == dict::Primer.ul) {
                const std::uint32_t count = U32(&bytes[packet.valueOffset]);
                for (std::uint32_t i = 0; i < count; ++i) {
                    const std::uint64_t item = packet.valueOffset + 8 + 18 * i;
                    primer[U16(&bytes[item])] = UlAt(bytes, item + 2);
                }
            } else if (packet.key[4] == 0x02 && packet.key[5] == 0x53) {
                Set& set = sets.emplace_back();
                set.key = packet.key;
                for (Item& item : ReadItems(bytes, packet)) {
                    const auto property = primer.find(item.tag);
                    set.items.emplace_back(property == primer.end() ? Ul{} : property->second, std::move(item.value));
                }
            }
        }
    }

    const Packet& PacketAt(std::uint64_t offset) const {
        for (const Packet& packet : packets) {
            if (packet.offset == offset) {
                return packet;
            }
        }
        ADD_FAILURE() << "no KLV packet at " << offset;
        return packets.front();
    }
    Bytes ValueAt(std::uint64_t offset) const {
        const Packet& packet = PacketAt(offset);
        return Slice(bytes, packet.valueOffset, packet.length);
    }
};

// Partition pack fields (SMPTE 377M 6.1), by offset within the pack's value.
std::uint64_t ThisPartition(const Bytes& pack) { return U64(&pack[8]); }
std::uint64_t PreviousPartition(const Bytes& pack) { return U64(&pack[16]); }
std::uint64_t FooterPartition(const Bytes& pack) { return U64(&pack[24]); }
std::uint64_t HeaderByteCount(const Bytes& pack) { return U64(&pack[32]); }
std::uint64_t IndexByteCount(const Bytes& pack) { return U64(&pack[40]); }
std::uint32_t IndexSid(const Bytes& pack) { return U32(&pack[48]); }
std::uint32_t BodySid(const Bytes& pack) { return U32(&pack[60]); }
Ul OperationalPattern(const Bytes& pack) { return UlAt(pack, 64); }

// ST 429-3's three partitions: the header with metadata alone, the essence in a body partition of
// its own at byte 16384, the index in the footer, and a random index pack listing all three.
TEST(SmpteTrackFile, EssenceHasABodyPartitionOfItsOwn) {
    TempDirectory dir;
    const std::vector<Bytes> pictures = {FakeCodestream(1998, 1080, 10), FakeCodestream(1998, 1080, 300),
                                         FakeCodestream(1998, 1080, 20)};
    const std::vector<std::pair<std::filesystem::path, std::vector<Bytes>>> files = {
        {WritePicture(dir / "p.mxf", SmptePicture(1998, 1080), pictures), pictures},
        {WriteSound(dir / "s.mxf", SmpteSound(6), {Bytes(36000, 1), Bytes(36000, 2)}), {Bytes(36000), Bytes(36000)}},
    };
    for (const auto& [path, frames] : files) {
        SCOPED_TRACE(path.filename().string());
        const ParsedFile file(path);
        const Bytes header = file.ValueAt(0);
        EXPECT_EQ(file.packets[0].key, dict::ClosedCompleteHeader.ul);
        EXPECT_EQ(OperationalPattern(header), dict::SmpteOpAtom.ul);
        EXPECT_EQ(HeaderByteCount(header), kBodyPartition - 140);
        EXPECT_EQ(BodySid(header), 0u) << "no essence in the header partition";
        EXPECT_EQ(IndexSid(header), 0u);

        const Packet& bodyPacket = file.PacketAt(kBodyPartition);
        EXPECT_EQ(bodyPacket.key, dict::ClosedCompleteBody.ul);
        const Bytes body = file.ValueAt(kBodyPartition);
        EXPECT_EQ(ThisPartition(body), kBodyPartition);
        EXPECT_EQ(PreviousPartition(body), 0u);
        EXPECT_EQ(FooterPartition(body), 0u);
        EXPECT_EQ(HeaderByteCount(body) + IndexByteCount(body) + IndexSid(body), 0u);
        EXPECT_EQ(BodySid(body), 1u);
        EXPECT_EQ(OperationalPattern(body), dict::SmpteOpAtom.ul);

        const std::uint64_t footerOffset = FooterPartition(header);
        const Bytes footer = file.ValueAt(footerOffset);
        EXPECT_EQ(file.PacketAt(footerOffset).key, dict::CompleteFooter.ul);
        EXPECT_EQ(ThisPartition(footer), footerOffset);
        EXPECT_EQ(PreviousPartition(footer), kBodyPartition);
        EXPECT_EQ(IndexSid(footer), 129u);
        EXPECT_EQ(OperationalPattern(footer), dict::SmpteOpAtom.ul);

        // Essence from byte 16524, the index counting from there.
        std::uint64_t at = kEssenceStart;
        std::vector<std::uint64_t> offsets;
        for (const Bytes& frame : frames) {
            EXPECT_EQ(file.PacketAt(at).length, frame.size());
            offsets.push_back(at - kEssenceStart);
            at += 20 + frame.size();
        }
        EXPECT_EQ(at, footerOffset);
        const Packet& index = file.PacketAt(footerOffset + 140);
        EXPECT_EQ(index.key, dict::IndexTableSegment.ul);
        const std::vector<Item> items = ReadItems(file.bytes, index);
        if (path.filename() == "p.mxf") {
            const Bytes& entries = FindItem(items, 0x3f0a)->value;
            ASSERT_EQ(U32(entries.data()), frames.size());
            for (std::size_t i = 0; i < frames.size(); ++i) {
                EXPECT_EQ(U64(entries.data() + 8 + 11 * i + 3), offsets[i]) << "frame " << i;
            }
        } else {
            EXPECT_EQ(U32(FindItem(items, 0x3f05)->value.data()), 20u + 36000) << "EditUnitByteCount";
        }

        const Bytes rip = file.ValueAt(file.packets.back().offset);
        ASSERT_EQ(rip.size(), 3 * 12 + 4u);
        EXPECT_EQ(U32(&rip[0]), 0u);
        EXPECT_EQ(U64(&rip[4]), 0u);
        EXPECT_EQ(U32(&rip[12]), 1u);
        EXPECT_EQ(U64(&rip[16]), kBodyPartition);
        EXPECT_EQ(U32(&rip[24]), 0u);
        EXPECT_EQ(U64(&rip[28]), footerOffset);
    }
}

bool IsDate(const Ul& property) {
    return property == dict::LastModifiedDate.ul || property == dict::PackageCreationDate.ul ||
           property == dict::PackageModifiedDate.ul || property == dict::ModificationDate.ul;
}

// Items whose value names another set (or a soundfield group) by an identifier we draw at random.
bool IsReference(const Ul& property) {
    for (const UlEntry* entry :
         {&dict::PrimaryPackage, &dict::PrefaceContentStorage, &dict::Identifications, &dict::Packages,
          &dict::EssenceContainerDataSets, &dict::Tracks, &dict::TrackSequence, &dict::StructuralComponents,
          &dict::Descriptor, &dict::SmpteSubDescriptors, &dict::SoundfieldGroupLinkId}) {
        if (entry->ul == property) {
            return true;
        }
    }
    return false;
}

// Our file against the fixture's, set by set and item by item, both named by property UL: the same
// sets in the same order with the same properties and values, but for identifiers (compared through
// the map from ours to theirs), dates, the identification set (ours names us), the material package's
// random UMID and what `fixtureOnly` lists.
void ExpectSameSetsAsFixture(const ParsedFile& ours, const ParsedFile& theirs, const std::set<Ul>& fixtureOnly) {
    ASSERT_EQ(ours.sets.size(), theirs.sets.size());
    std::map<Bytes, Bytes> toTheirs;
    for (std::size_t i = 0; i < ours.sets.size(); ++i) {
        for (const UlEntry* identifier : {&dict::InstanceUid, &dict::McaLinkId}) {
            const auto find = [&](const ParsedFile::Set& set) {
                for (const auto& [property, value] : set.items) {
                    if (property == identifier->ul) {
                        return value;
                    }
                }
                return Bytes{};
            };
            const Bytes our = find(ours.sets[i]);
            if (!our.empty()) {
                EXPECT_TRUE(toTheirs.emplace(our, find(theirs.sets[i])).second) << "an identifier used twice";
            }
        }
    }
    const auto mapped = [&](const Bytes& ourId) {
        const auto found = toTheirs.find(ourId);
        return found == toTheirs.end() ? Bytes{} : found->second;
    };
    for (std::size_t i = 0; i < ours.sets.size(); ++i) {
        const ParsedFile::Set& our = ours.sets[i];
        const UlEntry* entry = FindEntry(our.key);
        SCOPED_TRACE("set " + std::to_string(i) + " " + (entry != nullptr ? std::string(entry->symbol) : "?"));
        ASSERT_EQ(our.key, theirs.sets[i].key);
        if (our.key == dict::Identification.ul) {
            continue;
        }
        std::vector<std::pair<Ul, Bytes>> their = theirs.sets[i].items;
        std::erase_if(their, [&](const auto& item) { return fixtureOnly.contains(item.first); });
        ASSERT_EQ(our.items.size(), their.size());
        for (std::size_t j = 0; j < our.items.size(); ++j) {
            const auto& [property, value] = our.items[j];
            SCOPED_TRACE("item " + FormatUl(property));
            ASSERT_EQ(property, their[j].first);
            if (property == dict::InstanceUid.ul || property == dict::McaLinkId.ul || IsDate(property)) {
                continue;
            }
            if (property == dict::PackageUid.ul && our.key == dict::MaterialPackage.ul) {
                EXPECT_EQ(Slice(value, 0, 16), Slice(their[j].second, 0, 16));
            } else if (IsReference(property) && value.size() == 16) {
                EXPECT_EQ(mapped(value), their[j].second);
            } else if (IsReference(property)) {
                ASSERT_EQ(value.size(), their[j].second.size());
                EXPECT_EQ(Slice(value, 0, 8), Slice(their[j].second, 0, 8));
                std::multiset<Bytes> ourIds;
                std::multiset<Bytes> theirIds;
                for (std::size_t at = 8; at + 16 <= value.size(); at += 16) {
                    ourIds.insert(mapped(Slice(value, at, 16)));
                    theirIds.insert(Slice(their[j].second, at, 16));
                }
                EXPECT_EQ(ourIds, theirIds);
            } else {
                EXPECT_EQ(value, their[j].second);
            }
        }
    }
}

// The same KLV packets in the same order; packs, RIP and essence byte for byte, and every packet
// from the body partition on where the fixture has it.
void ExpectSameLayoutAsFixture(const ParsedFile& ours, const ParsedFile& theirs) {
    ASSERT_EQ(ours.packets.size(), theirs.packets.size());
    for (std::size_t i = 0; i < ours.packets.size(); ++i) {
        const Packet& our = ours.packets[i];
        const Packet& their = theirs.packets[i];
        SCOPED_TRACE("packet " + std::to_string(i) + " " + FormatUl(our.key));
        ASSERT_EQ(our.key, their.key);
        if (our.offset >= kBodyPartition) {
            EXPECT_EQ(our.offset, their.offset);
        }
        const bool isLocalSet = our.key[4] == 0x02 && our.key[5] == 0x53;
        if (!isLocalSet && our.key != dict::Primer.ul && our.key != dict::KlvFill.ul) {
            EXPECT_EQ(Slice(ours.bytes, our.valueOffset, our.length),
                      Slice(theirs.bytes, their.valueOffset, their.length));
        }
    }
}

TEST(SmpteTrackFile, PictureFileIsTheFixturesButForIdentifiers) {
    VANTREL_REQUIRE_SMPTE_FIXTURE(fixture);
    const MxfReader theirs((*fixture / "video.mxf").string());
    TempDirectory dir;
    const auto path =
        WritePicture(dir / "video.mxf", SmptePicture(1998, 1080, *theirs.Description().assetId), FramesOf(theirs));
    const ParsedFile our(path);
    const ParsedFile their(*fixture / "video.mxf");
    EXPECT_EQ(our.bytes.size(), their.bytes.size());
    ExpectSameLayoutAsFixture(our, their);
    // The other tool adds the optional DisplayHeight, which asdcplib's SMPTE files do without.
    const Ul displayHeight = detail::ParseUl("060e2b34.01010101.04010501.0b000000");
    ExpectSameSetsAsFixture(our, their, {displayHeight});
}

TEST(SmpteTrackFile, SoundFileIsTheFixturesButForIdentifiers) {
    VANTREL_REQUIRE_SMPTE_FIXTURE(fixture);
    const MxfReader theirs((*fixture / "audio.mxf").string());
    ASSERT_EQ(theirs.Description().sound.language, "en-US");
    TempDirectory dir;
    const auto path =
        WriteSound(dir / "audio.mxf", SmpteSound(6, "en-US", *theirs.Description().assetId), FramesOf(theirs));
    const ParsedFile our(path);
    const ParsedFile their(*fixture / "audio.mxf");
    EXPECT_EQ(our.bytes.size(), their.bytes.size());
    ExpectSameLayoutAsFixture(our, their);
    ExpectSameSetsAsFixture(our, their, {});
}

struct LayoutCase {
    std::int32_t channels;
    const UlEntry& group;
    std::vector<const UlEntry*> labels;
    std::vector<std::string> symbols;
};

// Each channel count's soundfield group and channels, in the order of the samples, as our reader
// reads them back; a file without a language has none in its labels.
TEST(SmpteTrackFile, EachLayoutLabelsItsChannelsInOrder) {
    const LayoutCase cases[] = {
        {2, dict::Soundfield51, {&dict::ChannelL, &dict::ChannelR}, {"chL", "chR"}},
        {6,
         dict::Soundfield51,
         {&dict::ChannelL, &dict::ChannelR, &dict::ChannelC, &dict::ChannelLfe, &dict::ChannelLs, &dict::ChannelRs},
         {"chL", "chR", "chC", "chLFE", "chLs", "chRs"}},
        {8,
         dict::Soundfield71Ds,
         {&dict::ChannelL, &dict::ChannelR, &dict::ChannelC, &dict::ChannelLfe, &dict::ChannelLss, &dict::ChannelRss,
          &dict::ChannelLrs, &dict::ChannelRrs},
         {"chL", "chR", "chC", "chLFE", "chLss", "chRss", "chLrs", "chRrs"}},
    };
    for (const LayoutCase& c : cases) {
        for (const std::string language : {"fr-CA", ""}) {
            SCOPED_TRACE(std::to_string(c.channels) + " channels, language \"" + language + "\"");
            TempDirectory dir;
            const auto path = WriteSound(dir / "s.mxf", SmpteSound(c.channels, language),
                                         {Bytes(2000 * 3 * static_cast<std::size_t>(c.channels))});
            const MxfReader reader(path.string());
            const SoundEssence& sound = reader.Description().sound;
            EXPECT_EQ(sound.channelAssignment, dict::ChannelConfiguration4.ul);
            EXPECT_EQ(sound.language, language);
            ASSERT_EQ(sound.mcaLabels.size(), c.labels.size() + 1);
            const McaLabel& group = sound.mcaLabels[0];
            EXPECT_EQ(group.kind, McaLabel::Kind::SoundfieldGroup);
            EXPECT_EQ(group.labelDictionaryId, c.group.ul);
            EXPECT_EQ(group.tagSymbol, c.channels == 8 ? "sg71" : "sg51");
            EXPECT_EQ(group.channelId, std::nullopt);
            for (std::size_t i = 0; i < c.labels.size(); ++i) {
                const McaLabel& channel = sound.mcaLabels[i + 1];
                EXPECT_EQ(channel.kind, McaLabel::Kind::AudioChannel);
                EXPECT_EQ(channel.labelDictionaryId, c.labels[i]->ul) << i;
                EXPECT_EQ(channel.tagSymbol, c.symbols[i]);
                EXPECT_EQ(channel.channelId, i + 1);
                EXPECT_EQ(channel.soundfieldGroupLinkId, group.linkId);
                EXPECT_EQ(channel.spokenLanguage, language);
                EXPECT_NE(channel.linkId, group.linkId);
            }
        }
    }
}

TEST(SmpteTrackFile, RefusesChannelsAndLanguagesItCannotLabel) {
    struct Case {
        std::int32_t channels;
        std::string language;
        const char* reason;
    };
    const Case cases[] = {
        {1, "en", "1 channels: a SMPTE sound track file labels 2 (stereo), 6 (5.1) or 8 (7.1 DS) channels"},
        {4, "en", "4 channels"},
        {16, "en", "16 channels"},
        {6, "en_US", "language \"en_US\" is not an RFC 5646 tag"},
        {6, "en-", "not an RFC 5646 tag"},
        {6, "fr--CA", "not an RFC 5646 tag"},
        {6, "\xc3\xa9n", "not an RFC 5646 tag"},
        {6, "en-Latnxxxxx", "not an RFC 5646 tag"},
        {6, "1a", "not an RFC 5646 tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " " + c.language);
        TempDirectory dir;
        try {
            PcmTrackFileWriter writer((dir / "s.mxf").string(), SmpteSound(c.channels, c.language));
            ADD_FAILURE() << "opened";
        } catch (const MxfArgumentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "s.mxf")) << "nothing written";
    }
    // Interop files carry no labels, so any channel count and no language check.
    TempDirectory dir;
    SoundTrackParameters interop = SmpteSound(5, "en_US");
    interop.standard = base::Standard::Interop;
    EXPECT_NO_THROW(PcmTrackFileWriter((dir / "s.mxf").string(), interop));
}

// Our reader on the other tool's files: the standard, the body partition, every label.
TEST(SmpteTrackFile, ReaderReadsTheFixture) {
    VANTREL_REQUIRE_SMPTE_FIXTURE(fixture);
    const MxfReader video((*fixture / "video.mxf").string());
    const TrackFileDescription& picture = video.Description();
    EXPECT_EQ(picture.standard, base::Standard::Smpte);
    ASSERT_TRUE(picture.bodyPartition);
    EXPECT_EQ(picture.bodyPartition->thisPartition, kBodyPartition);
    EXPECT_EQ(picture.essenceStart, kEssenceStart);
    EXPECT_EQ(picture.essence, EssenceKind::Picture);
    EXPECT_EQ(picture.picture.storedWidth, 1998u);
    EXPECT_EQ(picture.picture.pictureEssenceCoding, dict::Jpeg2000Coding2k.ul);
    EXPECT_TRUE(picture.picture.hasSubDescriptor);
    EXPECT_EQ(picture.picture.rsize, 3);
    EXPECT_EQ(picture.picture.componentSizing, (std::vector<std::array<std::uint8_t, 3>>(3, {0x0b, 1, 1})));
    EXPECT_EQ(picture.picture.codingStyleDefault,
              (Bytes{0x01, 0x04, 0x00, 0x01, 0x01, 0x05, 0x03, 0x03, 0x00, 0x00, 0x77, 0x88, 0x88, 0x88, 0x88, 0x88}));
    EXPECT_EQ(picture.picture.quantizationDefault.size(), 33u);
    ASSERT_EQ(video.FrameCount(), 24);
    const Bytes first = video.ReadFrame(0);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], 0xff);
    EXPECT_EQ(first[1], 0x4f) << "a codestream's SOC";

    const MxfReader audio((*fixture / "audio.mxf").string());
    const TrackFileDescription& sound = audio.Description();
    EXPECT_EQ(sound.standard, base::Standard::Smpte);
    EXPECT_EQ(sound.essence, EssenceKind::Sound);
    EXPECT_EQ(sound.sound.channelCount, 6u);
    EXPECT_EQ(sound.sound.channelAssignment, dict::ChannelConfiguration4.ul);
    EXPECT_EQ(sound.sound.language, "en-US");
    std::vector<std::string> symbols;
    std::vector<std::string> names;
    for (const McaLabel& label : sound.sound.mcaLabels) {
        symbols.push_back(label.tagSymbol);
        names.push_back(label.tagName);
    }
    EXPECT_EQ(symbols, (std::vector<std::string>{"sg51", "chL", "chR", "chC", "chLFE", "chLs", "chRs"}));
    EXPECT_EQ(names[5], "Left Surround");
    EXPECT_EQ(audio.FrameCount(), 24);
    EXPECT_EQ(audio.ReadFrame(23).size(), 36000u);
}

// What the merge does: a file's description made into track info, the info into the writer's
// parameters, and a new file of the same standard, layout and language.
TEST(SmpteTrackFile, TheStandardSurvivesReadingAndWritingAgain) {
    TempDirectory dir;
    const std::vector<Bytes> pictures(3, FakeCodestream(2048, 858));
    const MxfReader picture(WritePicture(dir / "p.mxf", SmptePicture(2048, 858), pictures).string());
    const MxfReader sound(WriteSound(dir / "s.mxf", SmpteSound(8, "de"), {Bytes(48000)}).string());

    packaging::PictureTrackInfo pictureInfo{};
    pictureInfo.editRateNumerator = picture.Description().editRate->numerator;
    pictureInfo.editRateDenominator = picture.Description().editRate->denominator;
    pictureInfo.width = static_cast<std::int32_t>(picture.Description().picture.storedWidth);
    pictureInfo.height = static_cast<std::int32_t>(picture.Description().picture.storedHeight);
    pictureInfo.standard = picture.Description().standard.value();
    packaging::SoundTrackInfo soundInfo{24, 1, 48000, 1, 24, 1, 0, Uuid{}, 8, 24};
    soundInfo.standard = sound.Description().standard.value();
    soundInfo.language = sound.Description().sound.language;

    const MxfReader pictureAgain(WritePicture(dir / "p2.mxf", ParametersOf(pictureInfo), pictures).string());
    const MxfReader soundAgain(WriteSound(dir / "s2.mxf", ParametersOf(soundInfo), {Bytes(48000)}).string());
    EXPECT_EQ(pictureAgain.Description().standard, base::Standard::Smpte);
    EXPECT_EQ(pictureAgain.Description().headerPartition.operationalPattern, dict::SmpteOpAtom.ul);
    EXPECT_EQ(soundAgain.Description().standard, base::Standard::Smpte);
    EXPECT_EQ(soundAgain.Description().sound.language, "de");
    EXPECT_EQ(soundAgain.Description().sound.mcaLabels.size(), 9u);
    EXPECT_EQ(soundAgain.ReadFrame(0), Bytes(48000));
}

// Our reader on our SMPTE files: the same frames by random access and in one pass, past the body
// partition pack; a file that lost its random index pack still finds its body partition.
TEST(SmpteTrackFile, ReaderReadsOurFiles) {
    TempDirectory dir;
    std::vector<Bytes> pictures;
    for (std::size_t i = 0; i < 4; ++i) {
        pictures.push_back(FakeCodestream(4096, 2160, 50 * i));
    }
    const auto path = WritePicture(dir / "p.mxf", SmptePicture(4096, 2160), pictures);
    Bytes withoutRip = ReadFile(path);
    withoutRip.resize(withoutRip.size() - 16 - 4 - 40);
    {
        std::ofstream out(dir / "norip.mxf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(withoutRip.data()), static_cast<std::streamsize>(withoutRip.size()));
    }
    for (const char* name : {"p.mxf", "norip.mxf"}) {
        SCOPED_TRACE(name);
        const MxfReader reader((dir / name).string());
        const TrackFileDescription& description = reader.Description();
        EXPECT_EQ(description.standard, base::Standard::Smpte);
        EXPECT_EQ(description.prefaceOperationalPattern, dict::SmpteOpAtom.ul);
        ASSERT_TRUE(description.bodyPartition);
        EXPECT_EQ(description.essenceStart, kEssenceStart);
        EXPECT_EQ(description.picture.pictureEssenceCoding, dict::Jpeg2000Coding4k.ul);
        EXPECT_EQ(description.picture.rsize, 4);
        EXPECT_EQ(description.picture.quantizationDefault, (Bytes{0x42, 0x97, 0x20}));
        ASSERT_EQ(reader.FrameCount(), 4);
        std::vector<Bytes> passed;
        const auto fault = reader.ReadSequentially([](const std::uint8_t*, std::size_t) {},
                                                   [&](std::int64_t, std::span<const std::uint8_t> value) {
                                                       passed.emplace_back(value.begin(), value.end());
                                                   });
        EXPECT_FALSE(fault) << fault->what();
        EXPECT_EQ(passed, pictures);
        EXPECT_EQ(reader.ReadFrame(3), pictures[3]);
    }
    // An Interop file has no body partition.
    PictureTrackParameters interop = SmptePicture(2048, 1080);
    interop.standard = base::Standard::Interop;
    const MxfReader reader(WritePicture(dir / "i.mxf", interop, {FakeCodestream(2048, 1080)}).string());
    EXPECT_EQ(reader.Description().standard, base::Standard::Interop);
    EXPECT_FALSE(reader.Description().bodyPartition);
    EXPECT_EQ(reader.Description().essenceStart, kBodyPartition);
}

}  // namespace
}  // namespace vantrel::mxf::test
