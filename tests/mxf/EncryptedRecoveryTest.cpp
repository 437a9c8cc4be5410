// Encrypted SMPTE picture track files an interrupted writer left: the frames kept are those whose
// triplets name the header's context, decrypt with the key and hold their integrity packs at their place;
// the file continued after them decrypts, in asdcplib's tools, to every codestream written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "crypto/ContentKey.h"
#include "crypto/EssenceCipher.h"
#include "mxf/EncryptedTriplet.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFrames = 5;
// An element's key and 4-byte BER length, then the triplet's items, each after a 4-byte BER length.
constexpr std::uint64_t kContextIdAt = 20 + 4;
constexpr std::uint64_t kEncryptedSourceAt = kContextIdAt + 16 + 4 + 8 + 4 + 16 + 4 + 8 + 4;

std::string Hex(const Bytes& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

const crypto::ContentKey& FileKey() {
    static const crypto::ContentKey key = crypto::ContentKey::Generate("MDIK");
    return key;
}

PictureTrackParameters Picture(const crypto::ContentKey& key = FileKey(),
                               const std::string& assetId = "01234567-89ab-4cde-8f01-23456789abcd") {
    PictureTrackParameters parameters;
    parameters.storedWidth = 2048;
    parameters.storedHeight = 1080;
    parameters.assetId = ParseUuid(assetId);
    parameters.standard = base::Standard::Smpte;
    parameters.encryption = TrackEncryption{key.key, key.id};
    return parameters;
}

// Codestreams of one length, each with its own last data byte, so that triplets can change places.
std::vector<Bytes> Frames() {
    std::vector<Bytes> frames;
    for (std::size_t i = 0; i < kFrames; ++i) {
        Bytes frame = FakeCodestream(2048, 1080, 160);
        frame[frame.size() - 3] = static_cast<std::uint8_t>(i + 1);
        frames.push_back(frame);
    }
    return frames;
}

// Every frame on the disk, as a writer killed then leaves the file: no index, no footer. Returns
// where each frame's element starts, and the end of the last.
std::vector<std::uint64_t> WriteUnfinished(const fs::path& path, const std::vector<Bytes>& frames) {
    {
        J2kTrackFileWriter writer(path.string(), Picture());
        for (const Bytes& frame : frames) {
            writer.WriteFrame(frame.data(), frame.size());
        }
        writer.Sync();
    }
    const RecoveredEssence whole = J2kTrackFileWriter::Recover(path.string(), Picture());
    EXPECT_EQ(whole.frames.size(), frames.size());
    EXPECT_EQ(whole.end, fs::file_size(path));
    std::vector<std::uint64_t> offsets;
    for (const RecoveredFrame& frame : whole.frames) {
        offsets.push_back(frame.offset);
    }
    offsets.push_back(whole.end);
    return offsets;
}

// Recovers the file with `parameters`, continues it after what is kept with the rest of `frames` and
// finishes it; returns how many frames were kept.
std::size_t Continue(const fs::path& path, const PictureTrackParameters& parameters, const std::vector<Bytes>& frames) {
    const RecoveredEssence kept = J2kTrackFileWriter::Recover(path.string(), parameters);
    if (!kept.frames.empty()) {
        EXPECT_EQ(kept.firstFrame, frames.front()) << "the first frame is given decrypted";
        EXPECT_EQ(kept.lastFrame, frames[kept.frames.size() - 1]) << "the last frame is given decrypted";
    }
    J2kTrackFileWriter writer(path.string(), parameters, kept);
    EXPECT_EQ(writer.FramesWritten(), kept.frames.size());
    for (std::size_t i = kept.frames.size(); i < frames.size(); ++i) {
        writer.WriteFrame(frames[i].data(), frames[i].size());
    }
    writer.Finish();
    return kept.frames.size();
}

// Every frame of the finished file names the header's one context, holds its integrity pack at its
// place and decrypts to `frames`, in our reader and, where they are built, in asdcplib's tools.
void ExpectDecryptsTo(const fs::path& path, const PictureTrackParameters& parameters,
                      const std::vector<Bytes>& frames) {
    const MxfReader reader(path.string());
    ASSERT_EQ(reader.FrameCount(), static_cast<std::int64_t>(frames.size()));
    ASSERT_TRUE(reader.Description().encryption.has_value());
    EXPECT_EQ(reader.Description().containerDuration, static_cast<std::int64_t>(frames.size()));
    const crypto::EssenceDecryptor decryptor(parameters.encryption->key, parameters.assetId);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(OpenEncryptedTriplet(decryptor, reader.Description().encryption->contextId,
                                       reader.ReadFrame(static_cast<std::int64_t>(i)), i + 1),
                  frames[i])
            << "frame " << i;
    }

    const ProcessResult info = RunJudge("asdcp-info", {"-i", path.string()});
    if (info.status == kJudgeNotBuilt) {
        GTEST_SKIP() << "asdcplib's tools are not built in " << SharedDirectory() / "judges"
                     << " (run its setup)";
    }
    EXPECT_EQ(info.status, 0) << info.out << info.err;
    const ProcessResult walk = RunJudge("klvwalk", {path.string()});
    EXPECT_EQ(walk.status, 0) << walk.err;
    // -m checks every frame's integrity pack: the asset id and its sequence number.
    const fs::path prefix = path.parent_path() / "frame";
    const ProcessResult decrypted =
        RunJudge("asdcp-test", {"-x", prefix.string(), "-k", Hex(parameters.encryption->key), "-m", path.string()});
    ASSERT_EQ(decrypted.status, 0) << decrypted.out << decrypted.err;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.j2c", static_cast<unsigned>(i));
        EXPECT_TRUE(ReadFile(path.parent_path() / name) == frames[i]) << name << " differs from the frame written";
    }
}

// Where the file is cut: `bytes` into frame `frame`'s element, or at the end of the file.
struct CutCase {
    const char* name;
    std::size_t frame;
    std::uint64_t bytes;
    std::size_t kept;
};

class EncryptedCutTest : public testing::TestWithParam<CutCase> {};

TEST_P(EncryptedCutTest, KeepsTheWholeFramesAndContinuesEncryptingAfterThem) {
    const CutCase& c = GetParam();
    const std::vector<Bytes> frames = Frames();
    TempDirectory dir;
    const fs::path path = dir / "picture.mxf";
    const std::vector<std::uint64_t> offsets = WriteUnfinished(path, frames);
    fs::resize_file(path, offsets[c.frame] + c.bytes);

    EXPECT_EQ(Continue(path, Picture(), frames), c.kept);
    ExpectDecryptsTo(path, Picture(), frames);
}

INSTANTIATE_TEST_SUITE_P(Cuts, EncryptedCutTest,
                         testing::Values(CutCase{"AfterTheLastFrame", kFrames, 0, 5}, CutCase{"InsideItsKey", 4, 7, 4},
                                         CutCase{"InsideItsEncryptedSource", 4, kEncryptedSourceAt + 50, 4},
                                         CutCase{"BeforeIt", 4, 0, 4}, CutCase{"BeforeTheFirst", 0, 0, 0}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// What is wrong with the file's frames for the writer that continues it.
struct MismatchCase {
    const char* name;
    PictureTrackParameters parameters;  // the recovering and continuing writer's
    void (*damage)(Bytes& file, const std::vector<std::uint64_t>& offsets);
    std::size_t kept;
};

class EncryptedMismatchTest : public testing::TestWithParam<MismatchCase> {};

TEST_P(EncryptedMismatchTest, EndsTheKeptFramesAndEncryptsTheRestAnew) {
    const MismatchCase& c = GetParam();
    const std::vector<Bytes> frames = Frames();
    TempDirectory dir;
    const fs::path path = dir / "picture.mxf";
    const std::vector<std::uint64_t> offsets = WriteUnfinished(path, frames);
    Bytes file = ReadFile(path);
    c.damage(file, offsets);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    EXPECT_EQ(Continue(path, c.parameters, frames), c.kept);
    ExpectDecryptsTo(path, c.parameters, frames);
}

void Unchanged(Bytes&, const std::vector<std::uint64_t>&) {}

INSTANTIATE_TEST_SUITE_P(
    Mismatches, EncryptedMismatchTest,
    testing::Values(MismatchCase{"AnotherKey", Picture(crypto::ContentKey::Generate("MDIK")), Unchanged, 0},
                    MismatchCase{"AnotherAssetId", Picture(FileKey(), "fedcba98-7654-4321-8fed-cba987654321"),
                                 Unchanged, 0},
                    MismatchCase{"ACiphertextByteChanged", Picture(),
                                 [](Bytes& file, const std::vector<std::uint64_t>& offsets) {
                                     file[offsets[2] + kEncryptedSourceAt + 100] ^= 0x01;
                                 },
                                 2},
                    MismatchCase{"AnotherContextId", Picture(),
                                 [](Bytes& file, const std::vector<std::uint64_t>& offsets) {
                                     file[offsets[2] + kContextIdAt + 3] ^= 0x01;
                                 },
                                 2},
                    MismatchCase{"AFrameOutOfPlace", Picture(),
                                 [](Bytes& file, const std::vector<std::uint64_t>& offsets) {
                                     std::copy(file.begin() + static_cast<std::ptrdiff_t>(offsets[3]),
                                               file.begin() + static_cast<std::ptrdiff_t>(offsets[4]),
                                               file.begin() + static_cast<std::ptrdiff_t>(offsets[1]));
                                 },
                                 1}),
    [](const testing::TestParamInfo<MismatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::mxf::test
