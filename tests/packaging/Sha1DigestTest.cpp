// SHA-1 digests of files through ReadFileStream and SHA1Algorithm, checked against sha1sum.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "base/Exception.h"
#include "base/ReadFileStream.h"
#include "packaging/SHA1Algorithm.h"

namespace vantrel::packaging::test {
namespace {

// High half first and in lower case, as sha1sum prints it: the byte 0xA3 gives "a3".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// Initializes on each call, so one hash object can serve several files in turn; the new stream
// starts at the first byte.
std::string DigestOfFile(packaging::HashAlgorithm& hash, const std::filesystem::path& path) {
    hash.Initialize();
    base::ReadFileStream stream(Wide(path));
    hash.Update(stream);
    return Hex(hash.Finish());
}

// Forwards to a ReadFileStream and records the size of every Read request.
class RecordingStream : public base::Stream {
public:
    explicit RecordingStream(const std::filesystem::path& path) : _file(Wide(path)) {}
    bool CanRead() override { return _file.CanRead(); }
    bool CanSeek() override { return _file.CanSeek(); }
    bool CanWrite() override { return _file.CanWrite(); }
    std::uint64_t Length() override { return _file.Length(); }
    std::uint64_t Position() override { return _file.Position(); }
    void Flush() override { _file.Flush(); }
    std::uint64_t Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override {
        // Records what was asked for, not what was returned, so a needless read at the end of the
        // file would show up as well.
        requests.push_back(count);
        return _file.Read(buffer, offset, count);
    }
    std::uint64_t Seek(std::int64_t offset, base::SeekOrigin origin) override { return _file.Seek(offset, origin); }
    void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override {
        _file.Write(buffer, offset, count);
    }

    std::vector<std::uint64_t> requests;

private:
    base::ReadFileStream _file;
};

class Sha1FileTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Sha1FileTest, MatchesSha1sum) {
    TempDirectory temp;
    const std::filesystem::path file = temp.Path() / "data.bin";
    // The size doubles as the seed, so each case has its own content and not a prefix of a longer
    // one.
    WriteBytes(file, PatternBytes(GetParam(), static_cast<unsigned>(GetParam())));
    packaging::SHA1Algorithm hash;
    EXPECT_EQ(DigestOfFile(hash, file), Sha1HexOf(file));
}

// The sizes surround the 4096-byte block: nothing, one byte, one short of a block, a full block,
// one over and two blocks. The last is 768 blocks and 7 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, Sha1FileTest,
                         ::testing::Values(0u, 1u, 4095u, 4096u, 4097u, 8192u, 3u * 1024u * 1024u + 7u),
                         [](const auto& info) { return "bytes_" + std::to_string(info.param); });

TEST(Sha1Stream, ReadsInBlocksOf4096Bytes) {
    TempDirectory temp;
    const std::filesystem::path file = temp.Path() / "data.bin";
    packaging::SHA1Algorithm hash;

    WriteBytes(file, PatternBytes(4096, 1));
    {
        RecordingStream stream(file);
        hash.Initialize();
        hash.Update(stream);
        // A file of exactly one block takes a single request, with no further read to discover the
        // end.
        EXPECT_EQ(stream.requests, std::vector<std::uint64_t>({4096}));
        EXPECT_EQ(Hex(hash.Finish()), Sha1HexOf(file));
    }
    WriteBytes(file, PatternBytes(4097, 2));
    {
        RecordingStream stream(file);
        hash.Initialize();
        hash.Update(stream);
        // The second request asks for the one byte that is left, not for a whole block.
        EXPECT_EQ(stream.requests, std::vector<std::uint64_t>({4096, 1}));
        EXPECT_EQ(stream.Position(), 4097u) << "the stream is left at its end";
        EXPECT_EQ(Hex(hash.Finish()), Sha1HexOf(file));
    }
}

TEST(Sha1Stream, AStreamAtItsEndGivesTheDigestOfNoBytes) {
    TempDirectory temp;
    const std::filesystem::path file = temp.Path() / "data.bin";
    WriteBytes(file, PatternBytes(5000, 3));
    base::ReadFileStream stream(Wide(file));
    // The file holds 5000 bytes, so an Update that went back to the start would give a different
    // digest.
    stream.Seek(0, base::SeekOrigin::End);
    packaging::SHA1Algorithm hash;
    hash.Initialize();
    hash.Update(stream);
    EXPECT_EQ(Hex(hash.Finish()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Sha1Stream, DigestsFromTheCurrentPosition) {
    TempDirectory temp;
    const std::filesystem::path whole = temp.Path() / "whole.bin";
    const std::filesystem::path tail = temp.Path() / "tail.bin";
    const std::string bytes = PatternBytes(9000, 4);
    WriteBytes(whole, bytes);
    // The expected digest is that of a separate file holding the last 8900 bytes, so sha1sum can
    // check a digest that starts in the middle.
    WriteBytes(tail, bytes.substr(100));
    base::ReadFileStream stream(Wide(whole));
    stream.Seek(100, base::SeekOrigin::Begin);
    packaging::SHA1Algorithm hash;
    hash.Initialize();
    hash.Update(stream);
    EXPECT_EQ(Hex(hash.Finish()), Sha1HexOf(tail));
}

TEST(Sha1Stream, FilesOneAfterAnotherGiveTheirDigestsAlone) {
    TempDirectory temp;
    const std::filesystem::path first = temp.Path() / "first.bin";
    const std::filesystem::path second = temp.Path() / "second.bin";
    WriteBytes(first, PatternBytes(6000, 5));
    WriteBytes(second, PatternBytes(70000, 6));
    packaging::SHA1Algorithm shared;
    const std::string a = DigestOfFile(shared, first);
    const std::string b = DigestOfFile(shared, second);
    packaging::SHA1Algorithm alone;
    // Compares the reused object with a new one: state left over from the first file would change
    // the second digest.
    EXPECT_EQ(b, DigestOfFile(alone, second));
    EXPECT_EQ(a, Sha1HexOf(first));
    EXPECT_EQ(b, Sha1HexOf(second));
}

TEST(Sha1Stream, InitializeDiscardsADigestInProgress) {
    TempDirectory temp;
    const std::filesystem::path file = temp.Path() / "data.bin";
    WriteBytes(file, PatternBytes(100, 7));
    packaging::SHA1Algorithm hash;
    hash.Initialize();
    const std::uint8_t junk[3] = {1, 2, 3};
    // These three bytes go in before DigestOfFile initializes again. If they survived, the result
    // would differ from sha1sum's digest of the file.
    hash.Update(junk, sizeof junk);
    EXPECT_EQ(DigestOfFile(hash, file), Sha1HexOf(file));
}

TEST(Sha1Stream, AFileShorterThanItsMeasuredLengthIsAnError) {
    TempDirectory temp;
    const std::filesystem::path file = temp.Path() / "data.bin";
    WriteBytes(file, PatternBytes(10000, 8));
    // The stream must be opened before the file is cut, so that it starts out with 10000 bytes.
    // Opened afterwards, it would see an ordinary file of 5000 bytes and there would be nothing to
    // detect.
    base::ReadFileStream stream(Wide(file));
    std::filesystem::resize_file(file, 5000);
    packaging::SHA1Algorithm hash;
    hash.Initialize();
    // Running out of bytes early must be reported, not turned into a digest of the shorter
    // content.
    EXPECT_THROW(hash.Update(stream), base::IOException);
}

}  // namespace
}  // namespace vantrel::packaging::test
