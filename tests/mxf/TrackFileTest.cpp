// Whole track files written by src/mxf and by the exporter's writers: durations, index segments,
// sound frame sizes, labels that follow the picture size, the reserved header, and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "mxf/Dictionary.h"
#include "mxf/Error.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "mxf/PcmTrackFileWriter.h"
#include "mxf/SoundFraming.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

constexpr std::uint64_t kEssenceStart = 16384;

// What a finished file says, read back with the test's own KLV reader.
struct TrackFileView {
    Bytes file;
    std::vector<Packet> packets;
    std::vector<Packet> essence;
    std::vector<std::pair<Ul, std::vector<Item>>> sets;  // header sets and index segments, in order

    explicit TrackFileView(const std::filesystem::path& path) : file(ReadFile(path)), packets(ReadPackets(file)) {
        for (const Packet& packet : packets) {
            if (packet.key[4] == 0x02 && packet.key[5] == 0x53) {
                sets.emplace_back(packet.key, ReadItems(file, packet));
            } else if (packet.key[4] == 0x01 && packet.key[5] == 0x02) {
                essence.push_back(packet);
            }
        }
    }

    std::vector<const std::vector<Item>*> SetsOf(const UlEntry& key) const {
        std::vector<const std::vector<Item>*> found;
        for (const auto& [setKey, items] : sets) {
            if (setKey == key.ul) {
                found.push_back(&items);
            }
        }
        return found;
    }

    // Every duration the file states: sequences, components and clips (02.02), the descriptor's
    // ContainerDuration (30.02) and the index segments' IndexDuration (3f.0d, summed).
    std::vector<std::int64_t> Durations() const {
        std::vector<std::int64_t> durations;
        std::int64_t indexDuration = 0;
        for (const auto& [key, items] : sets) {
            for (const Item& item : items) {
                if (item.tag == 0x0202 || item.tag == 0x3002) {
                    durations.push_back(static_cast<std::int64_t>(U64(item.value.data())));
                } else if (item.tag == 0x3f0d) {
                    indexDuration += static_cast<std::int64_t>(U64(item.value.data()));
                }
            }
        }
        durations.push_back(indexDuration);
        return durations;
    }

    std::size_t IndexEntryCount() const {
        std::size_t count = 0;
        for (const auto* items : SetsOf(dict::IndexTableSegment)) {
            count += U32(FindItem(*items, 0x3f0a)->value.data());
        }
        return count;
    }

    std::uint64_t FooterOffset() const { return U64(&file[packets[0].valueOffset + 24]); }
};

PictureTrackParameters Picture(std::int64_t width, std::int64_t height, std::int64_t expected = 0) {
    PictureTrackParameters parameters;
    parameters.storedWidth = width;
    parameters.storedHeight = height;
    parameters.expectedDuration = expected;
    parameters.assetId = ParseUuid("01234567-89ab-4cde-8f01-23456789abcd");
    return parameters;
}

SoundTrackParameters Sound(std::int64_t rate, std::int32_t channels, std::int64_t expected = 0) {
    SoundTrackParameters parameters;
    parameters.editRateNumerator = rate;
    parameters.channelCount = channels;
    parameters.blockAlign = channels * 3;
    parameters.expectedDuration = expected;
    return parameters;
}

// A file of N frames has N index entries and duration N everywhere, whatever the description said.
TEST(TrackFile, EveryDurationIsTheFramesWritten) {
    for (const std::uint64_t frames : {0u, 1u, 7u}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        TempDirectory dir;
        {
            J2kTrackFileWriter picture((dir / "p.mxf").string(), Picture(2048, 1080, 100));
            PcmTrackFileWriter sound((dir / "s.mxf").string(), Sound(24, 2, 100));
            const Bytes codestream = FakeCodestream(2048, 1080, 1000);
            const Bytes samples(sound.FrameCapacity(), 0x5a);
            for (std::uint64_t i = 0; i < frames; ++i) {
                picture.WriteFrame(codestream.data(), codestream.size());
                sound.WriteFrame(samples.data(), samples.size());
            }
            picture.Finish();
            sound.Finish();
            EXPECT_EQ(picture.FramesWritten(), frames);
            EXPECT_TRUE(picture.IsFinished() && sound.IsFinished());
        }
        for (const char* name : {"p.mxf", "s.mxf"}) {
            SCOPED_TRACE(name);
            const TrackFileView view(dir / name);
            const auto durations = view.Durations();
            EXPECT_EQ(durations.size(), 8u + 1u + 1u) << "4 sequences, 2 timecode components, 2 clips, "
                                                         "the descriptor and the index";
            EXPECT_TRUE(std::all_of(durations.begin(), durations.end(),
                                    [&](std::int64_t d) { return d == static_cast<std::int64_t>(frames); }));
            EXPECT_EQ(view.essence.size(), frames);
            EXPECT_EQ(view.packets[0].key, dict::ClosedCompleteHeader.ul);
            EXPECT_EQ(view.file.size() - view.FooterOffset(), 140u + view.packets[view.packets.size() - 2].length +
                                                                  view.packets[view.packets.size() - 2].berSize + 16 +
                                                                  48)
                << "footer pack, index, RIP";
        }
        EXPECT_EQ(TrackFileView(dir / "p.mxf").IndexEntryCount(), frames);
        EXPECT_EQ(TrackFileView(dir / "s.mxf").IndexEntryCount(), 0u) << "constant-size index";
    }
}

TEST(TrackFile, PictureFileOf5001FramesHasTwoIndexSegments) {
    TempDirectory dir;
    const Bytes codestream = FakeCodestream(2048, 1080, 3);
    {
        J2kTrackFileWriter writer((dir / "p.mxf").string(), Picture(2048, 1080, 1));
        for (int i = 0; i < 5001; ++i) {
            writer.WriteFrame(codestream.data(), codestream.size());
        }
        writer.Finish();
    }
    const TrackFileView view(dir / "p.mxf");
    const auto segments = view.SetsOf(dict::IndexTableSegment);
    ASSERT_EQ(segments.size(), 2u);
    const std::pair<std::uint64_t, std::uint64_t> expected[] = {{0, 5000}, {5000, 1}};
    const std::uint64_t elementSize = 20 + codestream.size();
    for (std::size_t s = 0; s < 2; ++s) {
        const auto& items = *segments[s];
        EXPECT_EQ(U64(FindItem(items, 0x3f0c)->value.data()), expected[s].first);
        EXPECT_EQ(U64(FindItem(items, 0x3f0d)->value.data()), expected[s].second);
        const Bytes& entries = FindItem(items, 0x3f0a)->value;
        ASSERT_EQ(U32(entries.data()), expected[s].second);
        EXPECT_EQ(U64(entries.data() + 8 + 3), expected[s].first * elementSize);
    }
    for (std::int64_t duration : view.Durations()) {
        EXPECT_EQ(duration, 5001);
    }
    EXPECT_EQ(view.essence.size(), 5001u);
    EXPECT_EQ(view.essence.back().offset, kEssenceStart + 5000 * elementSize);
}

struct SoundFrameCase {
    std::int64_t rate;
    std::int32_t channels;
    std::size_t frameBytes;
    std::uint16_t blockAlign;
    std::uint32_t avgBps;
};

TEST(TrackFile, SoundFramesHoldOnePictureFrameOfSamples) {
    const SoundFrameCase cases[] = {
        {24, 2, 12000, 6, 288000},
        {25, 6, 34560, 18, 864000},
    };
    for (const SoundFrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        TempDirectory dir;
        const auto path = dir / "s.mxf";
        {
            packaging::SoundTrackInfo info{c.rate, 1, 48000, 1, 24, 3, 0, Uuid{}, c.channels, c.channels * 3};
            mxf::PcmMxfFileWriter writer(path.wstring(), info);
            ASSERT_EQ(writer.FrameCapacity(), c.frameBytes);
            EXPECT_EQ(static_cast<std::size_t>(mxf::SamplesPerFrame(48000, 1, c.rate, 1) * c.channels * 3),
                      c.frameBytes)
                << "the audio pass's frame";
            const Bytes full(c.frameBytes, 1);
            writer.WriteFrame(full.data(), 0, static_cast<std::uint32_t>(full.size()));
            writer.WriteFrame(full.data(), 1, static_cast<std::uint32_t>(full.size()));
            // A last, shorter block is a shorter element.
            writer.WriteFrame(full.data(), 2, static_cast<std::uint32_t>(c.blockAlign * 10));
            writer.Finish();
            EXPECT_EQ(writer.FramesWritten(), 3u);
        }
        const TrackFileView view(path);
        ASSERT_EQ(view.essence.size(), 3u);
        EXPECT_EQ(view.essence[0].length, c.frameBytes);
        EXPECT_EQ(view.essence[1].length, c.frameBytes);
        EXPECT_EQ(view.essence[2].length, c.blockAlign * 10u);
        EXPECT_EQ(view.essence[0].key, dict::WaveEssence.ul);
        const auto& wave = *view.SetsOf(dict::WaveAudioDescriptor).at(0);
        EXPECT_EQ(U16(FindItem(wave, 0x3d0a)->value.data()), c.blockAlign);
        EXPECT_EQ(U32(FindItem(wave, 0x3d09)->value.data()), c.avgBps);
        EXPECT_EQ(U32(FindItem(wave, 0x3d07)->value.data()), static_cast<std::uint32_t>(c.channels));
        EXPECT_EQ(U32(FindItem(wave, 0x3d01)->value.data()), 24u);
        EXPECT_EQ(FindItem(wave, 0x3001)->value, (Bytes{0, 0, 0, static_cast<std::uint8_t>(c.rate), 0, 0, 0, 1}))
            << "SampleRate is the edit rate";
        EXPECT_EQ(FindItem(wave, 0x3d03)->value, (Bytes{0, 0, 0xbb, 0x80, 0, 0, 0, 1}));
        EXPECT_EQ(FindItem(wave, 0x3d32), nullptr) << "no ChannelAssignment in Interop";
        const auto& index = *view.SetsOf(dict::IndexTableSegment).at(0);
        EXPECT_EQ(U32(FindItem(index, 0x3f05)->value.data()), c.frameBytes + 20);
    }
}

TEST(TrackFile, SamplesPerFrameAgreeWithTheAudioPassForEveryRate) {
    TempDirectory dir;
    for (std::int64_t rate : {16, 18, 20, 22, 24, 25, 30, 48, 50, 60, 96, 100, 120, 192, 200, 240}) {
        PcmTrackFileWriter writer((dir / "s.mxf").string(), Sound(rate, 2));
        EXPECT_EQ(writer.SamplesPerFrame(), mxf::SamplesPerFrame(48000, 1, rate, 1)) << rate;
    }
    SoundTrackParameters ntsc = Sound(24000, 2);
    ntsc.editRateDenominator = 1001;
    PcmTrackFileWriter writer((dir / "s.mxf").string(), ntsc);
    EXPECT_EQ(writer.SamplesPerFrame(), 2002);
    EXPECT_EQ(writer.SamplesPerFrame(), mxf::SamplesPerFrame(48000, 1, 24000, 1001));
}

struct CodingCase {
    std::uint32_t width;
    std::uint32_t height;
    const UlEntry& coding;
    std::uint16_t rsize;
};

TEST(TrackFile, CodingLabelAndRsizeFollowThePictureSize) {
    const CodingCase cases[] = {
        {2048, 1080, dict::Jpeg2000Coding2k, 3}, {1998, 1080, dict::Jpeg2000Coding2k, 3},
        {2048, 858, dict::Jpeg2000Coding2k, 3},  {2049, 1080, dict::Jpeg2000Coding4k, 4},
        {2048, 1081, dict::Jpeg2000Coding4k, 4}, {4096, 2160, dict::Jpeg2000Coding4k, 4},
    };
    for (const CodingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TempDirectory dir;
        {
            J2kTrackFileWriter writer((dir / "p.mxf").string(), Picture(c.width, c.height));
            const Bytes codestream = FakeCodestream(c.width, c.height);
            writer.WriteFrame(codestream.data(), codestream.size());
            writer.Finish();
        }
        const TrackFileView view(dir / "p.mxf");
        const auto& rgba = *view.SetsOf(dict::RgbaEssenceDescriptor).at(0);
        EXPECT_TRUE(std::equal(c.coding.ul.begin(), c.coding.ul.end(), FindItem(rgba, 0x3201)->value.begin()));
        EXPECT_EQ(U32(FindItem(rgba, 0x3203)->value.data()), c.width);
        EXPECT_EQ(U32(FindItem(rgba, 0x3202)->value.data()), c.height);
        const Bytes aspect = FindItem(rgba, 0x320e)->value;
        EXPECT_EQ(U32(aspect.data()), c.width);
        EXPECT_EQ(U32(aspect.data() + 4), c.height);
        const auto& j2k = *view.SetsOf(dict::Jpeg2000PictureSubDescriptor).at(0);
        EXPECT_EQ(U16(FindItem(j2k, 0xfffe)->value.data()), c.rsize);
        EXPECT_EQ(U32(FindItem(j2k, 0xfffd)->value.data()), c.width);
        EXPECT_EQ(FindItem(j2k, 0xfff2)->value, (Bytes{0x42, 0x97, 0x20})) << "QCD of the first frame";
    }
}

TEST(TrackFile, SourcePackageUmidCarriesTheAssetUuid) {
    TempDirectory dir;
    const PictureTrackParameters parameters = Picture(2048, 1080);
    {
        J2kTrackFileWriter writer((dir / "p.mxf").string(), parameters);
        const Bytes codestream = FakeCodestream(2048, 1080);
        writer.WriteFrame(codestream.data(), codestream.size());
        writer.Finish();
    }
    const TrackFileView view(dir / "p.mxf");
    const Bytes umid = FindItem(*view.SetsOf(dict::SourcePackage).at(0), 0x4401)->value;
    ASSERT_EQ(umid.size(), 32u);
    EXPECT_TRUE(std::equal(parameters.assetId.begin(), parameters.assetId.end(), umid.begin() + 16));
    EXPECT_EQ(Bytes(umid.begin(), umid.begin() + 16),
              (Bytes{0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0f, 0x20, 0x13, 0, 0, 0}));
    EXPECT_EQ(FindItem(*view.SetsOf(dict::EssenceContainerData).at(0), 0x2701)->value, umid);
    EXPECT_EQ(FindItem(*view.SetsOf(dict::SourceClip).at(0), 0x1101)->value, umid) << "material package's clip";
    EXPECT_EQ(FindItem(*view.SetsOf(dict::SourceClip).at(1), 0x1101)->value, Bytes(32, 0));
}

TEST(TrackFile, FramesOver16MiBTakeNineByteLengths) {
    TempDirectory dir;
    const Bytes big = FakeCodestream(2048, 1080, 17u << 20);
    const Bytes small = FakeCodestream(2048, 1080);
    {
        J2kTrackFileWriter writer((dir / "p.mxf").string(), Picture(2048, 1080));
        writer.WriteFrame(big.data(), big.size());
        writer.WriteFrame(small.data(), small.size());
        writer.Finish();
    }
    const TrackFileView view(dir / "p.mxf");
    ASSERT_EQ(view.essence.size(), 2u);
    EXPECT_EQ(view.essence[0].berSize, 9u);
    EXPECT_EQ(view.essence[1].berSize, 4u);
    const Bytes& entries = FindItem(*view.SetsOf(dict::IndexTableSegment).at(0), 0x3f0a)->value;
    EXPECT_EQ(U64(entries.data() + 8 + 11 + 3), 25 + big.size());
}

// Until Finish, the file holds the header reserved at creation: an open, incomplete header
// partition, padded to byte 16384 where the essence starts.
TEST(TrackFile, AnUnfinishedFileKeepsItsReservedHeader) {
    TempDirectory dir;
    const auto path = dir / "p.mxf";
    const Bytes frame = FakeCodestream(2048, 1080, 400000);
    {
        J2kTrackFileWriter writer(path.string(), Picture(2048, 1080, 5));
        writer.WriteFrame(frame.data(), frame.size());
    }
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), kEssenceStart + 20 + frame.size());
    const auto packets = ReadPackets(file);
    ASSERT_GE(packets.size(), 3u);
    EXPECT_EQ(packets.front().key, dict::OpenHeader.ul);
    EXPECT_EQ(U64(&file[packets[0].valueOffset + 24]), 0u) << "no footer yet";
    EXPECT_EQ(U64(&file[packets[0].valueOffset + 32]), kEssenceStart - 140) << "HeaderByteCount";
    EXPECT_EQ(packets[packets.size() - 2].key, dict::KlvFill.ul);
    EXPECT_EQ(packets.back().offset, kEssenceStart);
    EXPECT_EQ(packets.back().key, dict::Jpeg2000Essence.ul);
}

TEST(TrackFile, InjectedIdentifiersAndClockGiveTheSameBytes) {
    TempDirectory dir;
    auto write = [&](const std::string& name) {
        std::uint8_t counter = 0;
        WriterEnvironment environment;
        environment.newUuid = [&counter] {
            Uuid uuid{};
            uuid[15] = ++counter;
            return uuid;
        };
        environment.now = [] { return Timestamp{2026, 12, 31, 4, 32, 8, 0}; };
        J2kTrackFileWriter writer((dir / name).string(), Picture(2048, 1080), environment);
        const Bytes frame = FakeCodestream(2048, 1080, 10);
        writer.WriteFrame(frame.data(), frame.size());
        writer.Finish();
        return ReadFile(dir / name);
    };
    const Bytes first = write("a.mxf");
    EXPECT_EQ(first, write("b.mxf"));
    // The date as the reference files write it: 2026-12-31 04:32:08.000.
    const TrackFileView view(dir / "a.mxf");
    EXPECT_EQ(FindItem(*view.SetsOf(dict::Preface).at(0), 0x3b02)->value,
              (Bytes{0x07, 0xea, 0x0c, 0x1f, 0x04, 0x20, 0x08, 0x00}));
}

TEST(TrackFile, RandomIdentifiersDifferBetweenFiles) {
    TempDirectory dir;
    for (const char* name : {"a.mxf", "b.mxf"}) {
        J2kTrackFileWriter writer((dir / name).string(), Picture(2048, 1080));
        const Bytes frame = FakeCodestream(2048, 1080);
        writer.WriteFrame(frame.data(), frame.size());
        writer.Finish();
    }
    const TrackFileView a(dir / "a.mxf");
    const TrackFileView b(dir / "b.mxf");
    EXPECT_NE(FindItem(*a.SetsOf(dict::Preface).at(0), 0x3c0a)->value,
              FindItem(*b.SetsOf(dict::Preface).at(0), 0x3c0a)->value);
    const Bytes uuid = FindItem(*a.SetsOf(dict::Preface).at(0), 0x3c0a)->value;
    EXPECT_EQ(uuid[6] >> 4, 4) << "version 4";
    EXPECT_EQ(uuid[8] >> 6, 2) << "RFC 4122 variant";
}

// The exporter's writers: the destructor finishes a file when Finish was not called.
TEST(ExporterWriters, DestructorFinishesTheFile) {
    TempDirectory dir;
    const auto picture = dir / "p.mxf";
    const auto sound = dir / "s.mxf";
    {
        packaging::PictureTrackInfo pictureInfo{2048.0f / 1080, 24, 1, 50, Uuid{1}, 1080, 2048};
        mxf::J2kMxfFileWriter pictureWriter(picture.wstring(), pictureInfo);
        packaging::SoundTrackInfo soundInfo{24, 1, 48000, 1, 24, 50, 0, Uuid{2}, 2, 6};
        mxf::PcmMxfFileWriter soundWriter(sound.wstring(), soundInfo);
        const Bytes frame = FakeCodestream(2048, 1080);
        const Bytes samples(12000, 0);
        for (std::int32_t i = 0; i < 2; ++i) {
            pictureWriter.WriteFrame(frame.data(), i, static_cast<std::uint32_t>(frame.size()));
            soundWriter.WriteFrame(samples.data(), i, 12000);
        }
        EXPECT_EQ(pictureWriter.FramesWritten(), 2u);
        EXPECT_EQ(soundWriter.FramesWritten(), 2u);
    }
    for (const auto& path : {picture, sound}) {
        const TrackFileView view(path);
        EXPECT_EQ(view.packets.front().key, dict::ClosedCompleteHeader.ul) << path;
        EXPECT_EQ(view.packets.back().key, dict::RandomIndexPack.ul) << path;
        for (std::int64_t duration : view.Durations()) {
            EXPECT_EQ(duration, 2) << path;
        }
    }
}

TEST(ExporterWriters, PathsAreConvertedToUtf8) {
    TempDirectory dir;
    const std::wstring path = (dir.Path() / "").wstring() + L"Bild \u00e9t\u00e9 \u6620\u753b.mxf";
    {
        packaging::PictureTrackInfo info{2048.0f / 1080, 24, 1, 1, Uuid{1}, 1080, 2048};
        mxf::J2kMxfFileWriter writer(path, info);
        writer.Finish();
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "Bild \xc3\xa9t\xc3\xa9 \xe6\x98\xa0\xe7\x94\xbb.mxf"));
}

}  // namespace
}  // namespace vantrel::mxf::test
