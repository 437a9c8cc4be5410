// Picture track files an interrupted writer left: the whole frames recovered from them whatever the
// cut, and the file continued after them into one that readers take as if it had been written at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mxf/Dictionary.h"
#include "mxf/Error.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfFormatError.h"
#include "mxf/MxfReader.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kHeaderSize = 16384;

PictureTrackParameters Picture() {
    PictureTrackParameters parameters;
    parameters.storedWidth = 2048;
    parameters.storedHeight = 1080;
    parameters.assetId = ParseUuid("01234567-89ab-4cde-8f01-23456789abcd");
    return parameters;
}

// Five codestreams that differ in length and in their last data byte.
std::vector<Bytes> Frames() {
    std::vector<Bytes> frames;
    for (std::size_t i = 0; i < 5; ++i) {
        Bytes frame = FakeCodestream(2048, 1080, 100 + 17 * i);
        frame[frame.size() - 3] = static_cast<std::uint8_t>(i + 1);
        frames.push_back(frame);
    }
    return frames;
}

// A file of `frames`, left as a writer killed once they were on the disk leaves it: no index, no footer.
void WriteUnfinished(const fs::path& path, const std::vector<Bytes>& frames) {
    J2kTrackFileWriter writer(path.string(), Picture());
    for (const Bytes& frame : frames) {
        writer.WriteFrame(frame.data(), frame.size());
    }
    writer.Sync();
}

void Cut(const fs::path& path, std::uint64_t size) { fs::resize_file(path, size); }

// Where each frame's KLV starts in a file of `frames` from our writer (16-byte key, 4-byte BER).
std::vector<std::uint64_t> Offsets(const std::vector<Bytes>& frames) {
    std::vector<std::uint64_t> offsets;
    std::uint64_t at = kHeaderSize;
    for (const Bytes& frame : frames) {
        offsets.push_back(at);
        at += 20 + frame.size();
    }
    offsets.push_back(at);
    return offsets;
}

// Continues the file after what Recover keeps, writes `frames` from there on, and finishes it.
std::size_t Continue(const fs::path& path, const std::vector<Bytes>& frames) {
    const RecoveredEssence kept = J2kTrackFileWriter::Recover(path.string(), Picture());
    J2kTrackFileWriter writer(path.string(), Picture(), kept);
    EXPECT_EQ(writer.FramesWritten(), kept.frames.size());
    for (std::size_t i = kept.frames.size(); i < frames.size(); ++i) {
        writer.WriteFrame(frames[i].data(), frames[i].size());
    }
    writer.Finish();
    return kept.frames.size();
}

void ExpectFrames(const fs::path& path, const std::vector<Bytes>& frames) {
    const MxfReader reader(path.string());
    ASSERT_EQ(reader.FrameCount(), static_cast<std::int64_t>(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(reader.ReadFrame(static_cast<std::int64_t>(i)), frames[i]) << "frame " << i;
    }
    EXPECT_EQ(reader.Description().containerDuration, static_cast<std::int64_t>(frames.size()));
}

// Where the file is cut: `bytes` into the last frame's KLV, or with `beforeTheEnd` that many before the end.
struct CutCase {
    const char* name;
    std::uint64_t bytes;
    bool beforeTheEnd;
    std::size_t kept;
};

class CutFileTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutFileTest, KeepsTheWholeFramesAndContinuesAfterThem) {
    const CutCase& c = GetParam();
    const std::vector<Bytes> frames = Frames();
    TempDirectory dir;
    const fs::path path = dir / "picture.mxf";
    WriteUnfinished(path, frames);
    const std::vector<std::uint64_t> offsets = Offsets(frames);
    ASSERT_EQ(fs::file_size(path), offsets.back());
    Cut(path, c.beforeTheEnd ? offsets.back() - c.bytes : offsets[4] + c.bytes);

    const RecoveredEssence kept = J2kTrackFileWriter::Recover(path.string(), Picture());
    EXPECT_EQ(kept.essenceStart, kHeaderSize);
    ASSERT_EQ(kept.frames.size(), c.kept);
    EXPECT_EQ(kept.end, offsets[c.kept]);
    if (c.kept > 0) {
        EXPECT_EQ(kept.firstFrame, frames.front());
        EXPECT_EQ(kept.lastFrame, frames[c.kept - 1]);
    }

    EXPECT_EQ(Continue(path, frames), c.kept);
    ExpectFrames(path, frames);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutFileTest,
                         testing::Values(CutCase{"AfterTheLastFrame", 0, true, 5}, CutCase{"OneByteShort", 1, true, 4},
                                         CutCase{"InsideItsKey", 7, false, 4}, CutCase{"InsideItsLength", 18, false, 4},
                                         CutCase{"InsideItsMainHeader", 40, false, 4},
                                         CutCase{"BeforeIt", 0, false, 4}),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(EssenceRecovery, AFinishedFileKeepsEveryFrameUpToItsFooter) {
    const std::vector<Bytes> frames = Frames();
    TempDirectory dir;
    const fs::path path = dir / "picture.mxf";
    {
        J2kTrackFileWriter writer(path.string(), Picture());
        for (std::size_t i = 0; i < 3; ++i) {
            writer.WriteFrame(frames[i].data(), frames[i].size());
        }
        writer.Finish();
    }
    const RecoveredEssence kept = J2kTrackFileWriter::Recover(path.string(), Picture());
    ASSERT_EQ(kept.frames.size(), 3u);
    EXPECT_EQ(kept.end, Offsets(frames)[3]) << "the footer partition ends the walk";
    EXPECT_EQ(Continue(path, frames), 3u);
    ExpectFrames(path, frames);
}

TEST(EssenceRecovery, FramesFromOneWhoseCodestreamIsDamagedAreDropped) {
    struct Damage {
        const char* name;
        std::size_t at;  // from the end of the codestream's main header (its SOT)
        std::uint8_t byte;
    };
    for (const Damage& damage :
         {Damage{"a tile-part longer than the codestream", 6, 0x7f}, Damage{"a marker that is not SOT", 1, 0x00}}) {
        SCOPED_TRACE(damage.name);
        const std::vector<Bytes> frames = Frames();
        TempDirectory dir;
        const fs::path path = dir / "picture.mxf";
        WriteUnfinished(path, frames);
        // Frame 2's SOT follows its 20-byte KLV header and the 2 + 49 + 20 + 7 bytes of SOC, SIZ, COD and QCD.
        const std::uint64_t sot = Offsets(frames)[2] + 20 + 78;
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(sot + damage.at));
        file.put(static_cast<char>(damage.byte));
        file.close();

        EXPECT_EQ(J2kTrackFileWriter::Recover(path.string(), Picture()).frames.size(), 2u);
        EXPECT_EQ(Continue(path, frames), 2u);
        ExpectFrames(path, frames);
    }
}

TEST(EssenceRecovery, PartitionPacksAndFillBeforeTheEssenceArePassedOver) {
    const std::vector<Bytes> frames = Frames();
    TempDirectory dir;
    const fs::path path = dir / "picture.mxf";
    WriteUnfinished(path, frames);
    Bytes file = ReadFile(path);
    // As SMPTE files have it: a body partition pack (announcing 4 bytes of header metadata), the
    // bytes it announces, and a fill, between the header and the first frame.
    Bytes between{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0d, 0x01, 0x02, 0x01, 0x01, 0x03, 0x04, 0x00, 0x58};
    Bytes pack(88, 0);
    pack[1] = 1;
    pack[3] = 3;
    pack[39] = 4;  // HeaderByteCount
    between.insert(between.end(), pack.begin(), pack.end());
    between.insert(between.end(), {1, 2, 3, 4});
    const Ul& fill = dict::KlvFill.ul;
    between.insert(between.end(), fill.begin(), fill.end());
    between.insert(between.end(), {0x03, 0xaa, 0xbb, 0xcc});
    file.insert(file.begin() + kHeaderSize, between.begin(), between.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    const RecoveredEssence kept = J2kTrackFileWriter::Recover(path.string(), Picture());
    EXPECT_EQ(kept.essenceStart, kHeaderSize);
    ASSERT_EQ(kept.frames.size(), 5u);
    EXPECT_EQ(kept.frames.front().offset, kHeaderSize + between.size());
    EXPECT_EQ(kept.lastFrame, frames.back());
    // An Interop writer has the essence right after the header; it does not continue another layout,
    // and leaves the file as it was.
    const Bytes before = ReadFile(path);
    try {
        J2kTrackFileWriter writer(path.string(), Picture(), kept);
        ADD_FAILURE() << "continued a file laid out otherwise";
    } catch (const MxfArgumentError& error) {
        EXPECT_NE(
            std::string(error.what()).find("essence starts at byte " + std::to_string(kHeaderSize + between.size())),
            std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadFile(path), before);
}

TEST(EssenceRecovery, AFileWithoutAWholeHeaderIsNotATrackFileToContinue) {
    TempDirectory dir;
    const fs::path path = dir / "picture.mxf";
    WriteUnfinished(path, Frames());
    Cut(path, kHeaderSize / 2);
    EXPECT_THROW(J2kTrackFileWriter::Recover(path.string(), Picture()), MxfFormatError);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not MXF at all, and long enough for a key";
    EXPECT_THROW(J2kTrackFileWriter::Recover(path.string(), Picture()), MxfFormatError);
}

// ffmpeg decodes a file continued after a cut frame to the pictures of one written at once.
TEST(EssenceRecovery, AContinuedFileDecodesAsOneWrittenAtOnce) {
    const auto reference = ReferenceDirectory();
    if (!reference || !HaveProgram("ffmpeg")) {
        GTEST_SKIP() << "needs fixtures/interop-reference (VANTREL_SHARED_DIR) for its codestreams, and ffmpeg";
    }
    std::vector<Bytes> frames;
    for (const char* name : {"f01.j2c", "f02.j2c", "f03.j2c", "f02.j2c", "f01.j2c"}) {
        frames.push_back(ReadFile(*reference / "j2c" / name));
    }
    TempDirectory dir;
    const fs::path once = dir / "once.mxf";
    const fs::path continued = dir / "continued.mxf";
    {
        J2kTrackFileWriter writer(once.string(), Picture());
        for (const Bytes& frame : frames) {
            writer.WriteFrame(frame.data(), frame.size());
        }
        writer.Finish();
    }
    WriteUnfinished(continued, {frames[0], frames[1], frames[2]});
    Cut(continued, fs::file_size(continued) - frames[2].size() / 2);
    EXPECT_EQ(Continue(continued, frames), 2u);

    const auto decode = [](const fs::path& file) {
        const ProcessResult result =
            RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", file.string(), "-f", "framemd5", "-"});
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> digests;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] != '#') {
                digests.push_back(line.substr(line.rfind(',') + 1));
            }
        }
        return digests;
    };
    const std::vector<std::string> digests = decode(once);
    EXPECT_EQ(digests.size(), 5u);
    EXPECT_EQ(decode(continued), digests);
}

}  // namespace
}  // namespace vantrel::mxf::test
