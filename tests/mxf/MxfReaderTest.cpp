// The reader against files our writers made and files asdcplib made, then against damaged files:
// every damage is an MxfFormatError naming an offset, never a crash, a hang or a
// read outside the bytes (this test also runs under AddressSanitizer and UndefinedBehaviorSanitizer).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "mxf/Dictionary.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "mxf/PcmTrackFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

using testing::HasSubstr;

const Uuid kAssetId = ParseUuid("11111111-2222-3333-4444-555555555555");

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture file of `frames` small codestreams whose sizes differ, frame i padded by 100 x i bytes.
std::filesystem::path WritePicture(const TempDirectory& directory, int frames,
                                   base::Standard standard = base::Standard::Interop) {
    PictureTrackParameters parameters;
    parameters.storedWidth = 1998;
    parameters.storedHeight = 1080;
    parameters.assetId = kAssetId;
    parameters.standard = standard;
    const std::filesystem::path path = directory / "picture.mxf";
    J2kTrackFileWriter writer(path.string(), parameters);
    for (int i = 0; i < frames; ++i) {
        const Bytes codestream = FakeCodestream(1998, 1080, 100 * static_cast<std::size_t>(i));
        writer.WriteFrame(codestream.data(), codestream.size());
    }
    writer.Finish();
    return path;
}

std::filesystem::path WriteSound(const TempDirectory& directory, int frames, int channels,
                                 base::Standard standard = base::Standard::Interop) {
    SoundTrackParameters parameters;
    parameters.editRateNumerator = 25;
    parameters.channelCount = channels;
    parameters.blockAlign = 3 * channels;
    parameters.assetId = kAssetId;
    parameters.standard = standard;
    parameters.language = "en";
    const std::filesystem::path path = directory / "sound.mxf";
    PcmTrackFileWriter writer(path.string(), parameters);
    for (int i = 0; i < frames; ++i) {
        Bytes samples(writer.FrameCapacity(), static_cast<std::uint8_t>(i));
        writer.WriteFrame(samples.data(), samples.size());
    }
    writer.Finish();
    return path;
}

TEST(MxfReaderTest, ReadsOurPictureFile) {
    TempDirectory directory;
    const std::filesystem::path path = WritePicture(directory, 5);
    const MxfReader reader(path.string());
    const TrackFileDescription& description = reader.Description();
    EXPECT_EQ(description.essence, EssenceKind::Picture);
    EXPECT_EQ(description.headerPartition.operationalPattern, dict::InteropOpAtom.ul);
    EXPECT_EQ(description.prefaceOperationalPattern, dict::InteropOpAtom.ul);
    EXPECT_EQ(description.assetId, kAssetId);
    EXPECT_EQ(description.editRate, (Rational{24, 1}));
    EXPECT_EQ(description.sampleRate, (Rational{24, 1}));
    EXPECT_EQ(description.containerDuration, 5);
    EXPECT_EQ(description.indexDuration, 5);
    EXPECT_EQ(description.essenceContainer, dict::Jpeg2000FrameWrapping.ul);
    EXPECT_EQ(description.picture.storedWidth, 1998u);
    EXPECT_EQ(description.picture.storedHeight, 1080u);
    EXPECT_EQ(description.picture.pictureEssenceCoding, dict::Jpeg2000Coding2k.ul);
    EXPECT_TRUE(description.picture.hasSubDescriptor);
    EXPECT_EQ(description.picture.rsize, 3);
    EXPECT_EQ(description.picture.csize, 3);
    EXPECT_EQ(description.companyName, "Vantrel");
    EXPECT_TRUE(description.hasRandomIndexPack);
    EXPECT_EQ(description.essenceStart, 16384u);
    ASSERT_EQ(reader.FrameCount(), 5);

    // Random access and the one pass give the same frames, and the pass hands on every byte.
    std::vector<Bytes> passed;
    std::uint64_t bytesSeen = 0;
    const auto fault = reader.ReadSequentially(
        [&](const std::uint8_t*, std::size_t size) { bytesSeen += size; },
        [&](std::int64_t, std::span<const std::uint8_t> value) { passed.emplace_back(value.begin(), value.end()); });
    EXPECT_FALSE(fault) << fault->what();
    EXPECT_EQ(bytesSeen, std::filesystem::file_size(path));
    ASSERT_EQ(passed.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reader.ReadFrame(i), FakeCodestream(1998, 1080, 100 * static_cast<std::size_t>(i))) << i;
        EXPECT_EQ(passed[static_cast<std::size_t>(i)], reader.ReadFrame(i)) << i;
    }
    EXPECT_THROW(reader.ReadFrame(5), std::out_of_range);
}

TEST(MxfReaderTest, ReadsOurSoundFile) {
    TempDirectory directory;
    const MxfReader reader(WriteSound(directory, 4, 6).string());
    const TrackFileDescription& description = reader.Description();
    EXPECT_EQ(description.essence, EssenceKind::Sound);
    EXPECT_EQ(description.editRate, (Rational{25, 1}));
    EXPECT_EQ(description.sound.audioSamplingRate, (Rational{48000, 1}));
    EXPECT_EQ(description.sound.channelCount, 6u);
    EXPECT_EQ(description.sound.quantizationBits, 24u);
    EXPECT_EQ(description.sound.blockAlign, 18u);
    EXPECT_EQ(description.editUnitByteCount, 16u + 4 + 34560);
    ASSERT_EQ(reader.FrameCount(), 4);
    EXPECT_EQ(reader.ReadFrame(3), Bytes(34560, 3));
}

// asdcplib's own files: the reader takes what it wrote as it takes ours.
TEST(MxfReaderTest, ReadsReferenceFiles) {
    const auto reference = ReferenceDirectory();
    if (!reference) {
        GTEST_SKIP() << "the interop-reference fixtures are absent (the shared folder is not beside the clone)";
    }
    const MxfReader picture((*reference / "interop_j2k_24.mxf").string());
    EXPECT_EQ(picture.Description().assetId, kAssetId);
    EXPECT_EQ(picture.Description().essence, EssenceKind::Picture);
    ASSERT_EQ(picture.FrameCount(), 3);
    EXPECT_EQ(picture.ReadFrame(1), ReadFile(*reference / "j2c" / "f02.j2c"));

    const MxfReader sound((*reference / "interop_pcm_51_25.mxf").string());
    EXPECT_EQ(sound.Description().sound.channelCount, 6u);
    EXPECT_EQ(sound.Description().editRate, (Rational{25, 1}));
    EXPECT_EQ(sound.FrameCount(), 25);
    EXPECT_EQ(sound.ReadFrame(0).size(), 34560u);
}

// Damage that the structure cannot survive, each named with its offset.
TEST(MxfReaderTest, NamesTheOffsetOfStructuralFaults) {
    TempDirectory directory;
    const Bytes good = ReadFile(WritePicture(directory, 3));
    const std::uint64_t footer = U64(&good[20 + 24]);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not MXF", [](Bytes& b) { b[0] = 0; }, "no header partition pack"},
        {"BER of 9 bytes", [](Bytes& b) { b[16] = 0x89; }, "BER length of 9 bytes"},
        {"no header metadata", [](Bytes& b) { std::fill(b.begin() + 20 + 32, b.begin() + 20 + 40, 0); },
         "HeaderByteCount is 0"},
        {"header metadata past the end", [](Bytes& b) { std::fill(b.begin() + 20 + 32, b.begin() + 20 + 40, 0x7f); },
         "larger than any track file"},
        {"truncated", [footer](Bytes& b) { b.resize(footer + 10); }, "past the end of the file"},
        {"primer count too large", [](Bytes& b) { b[140 + 20] = 0x7f; }, "runs past"},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        const std::filesystem::path path = directory / "damaged.mxf";
        WriteBytes(path, bytes);
        try {
            MxfReader reader(path.string());
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const MxfFormatError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
            EXPECT_THAT(error.what(), HasSubstr("at byte " + std::to_string(error.Offset()))) << c.name;
        }
    }
}

// Random truncations and byte changes of picture and sound files of both standards (a fixed seed, so
// every run tries the same files): each one reads, or fails with an MxfFormatError, and the pass over
// the essence ends.
TEST(MxfReaderTest, SurvivesFuzzedFiles) {
    TempDirectory directory;
    const std::vector<Bytes> originals = {ReadFile(WritePicture(directory, 4)), ReadFile(WriteSound(directory, 3, 2)),
                                          ReadFile(WritePicture(directory, 4, base::Standard::Smpte)),
                                          ReadFile(WriteSound(directory, 3, 6, base::Standard::Smpte))};
    std::mt19937 random(20240611);
    const std::filesystem::path path = directory / "fuzzed.mxf";
    int formatErrors = 0;
    int read = 0;
    for (int trial = 0; trial < 800; ++trial) {
        Bytes bytes = originals[static_cast<std::size_t>(trial) % originals.size()];
        const int kind = static_cast<int>(random() % 3);
        if (kind == 0) {
            bytes.resize(random() % bytes.size());
        } else {
            // A few changed bytes, mostly in the structure at both ends where the lengths are.
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                const std::size_t at = kind == 1
                                           ? random() % std::min<std::size_t>(bytes.size(), 16384 + 200)
                                           : bytes.size() - 1 - random() % std::min<std::size_t>(bytes.size(), 1200);
                bytes[at] = static_cast<std::uint8_t>(random());
            }
        }
        WriteBytes(path, bytes);
        try {
            const MxfReader reader(path.string());
            std::uint64_t seen = 0;
            std::int64_t frames = 0;
            const auto fault = reader.ReadSequentially([&](const std::uint8_t*, std::size_t size) { seen += size; },
                                                       [&](std::int64_t, std::span<const std::uint8_t>) { ++frames; });
            EXPECT_EQ(seen, bytes.size()) << "trial " << trial;
            EXPECT_LE(frames, reader.FrameCount()) << "trial " << trial;
            for (std::int64_t frame = 0; frame < reader.FrameCount(); ++frame) {
                try {
                    EXPECT_LE(reader.ReadFrame(frame).size(), bytes.size());
                } catch (const MxfFormatError&) {
                }
            }
            ++read;
        } catch (const MxfFormatError& error) {
            EXPECT_THAT(error.what(), HasSubstr("at byte ")) << "trial " << trial;
            ++formatErrors;
        }
    }
    // Both outcomes happen: the fuzzing reaches past the first checks.
    EXPECT_GT(formatErrors, 100);
    EXPECT_GT(read, 100);
}

}  // namespace
}  // namespace vantrel::mxf::test
