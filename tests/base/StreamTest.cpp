#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/exception/exception.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "base/MemoryStream.h"
#include "base/ReadFileStream.h"
#include "base/WriteFileStream.h"

namespace {

using namespace vantrel::base;

std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first = 1) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        _dir =
            std::filesystem::temp_directory_path() / ("vantrel-stream-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::wstring Path(const std::string& name) const { return (_dir / name).wstring(); }
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path _dir;
};

TEST(MemoryStream, ReservesAtLeast4096BytesAndStartsEmpty) {
    for (auto [requested, reserved] : {std::pair<std::uint64_t, std::uint64_t>{0, 4096}, {4096, 4096}, {4097, 4097}}) {
        MemoryStream stream(requested);
        EXPECT_EQ(stream.Capacity(), reserved) << requested;
        EXPECT_EQ(stream.Length(), 0u);
        EXPECT_EQ(stream.Position(), 0u);
    }
}

TEST(MemoryStream, ClearEmptiesAndKeepsTheCapacity) {
    MemoryStream stream;
    const std::vector<std::uint8_t> bytes(10000, 7);
    stream.Write(bytes.data(), 0, bytes.size());
    const std::uint64_t capacity = stream.Capacity();
    stream.Clear();
    EXPECT_EQ(stream.Length(), 0u);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(stream.Capacity(), capacity);
    stream.Write(bytes.data(), 0, 3);
    EXPECT_EQ(stream.Length(), 3u);
}

TEST(MemoryStream, SeekingPastTheEndLengthensWithZeros) {
    MemoryStream stream;
    const auto ten = Bytes(10);
    stream.Write(ten.data(), 0, ten.size());
    EXPECT_EQ(stream.Seek(20, SeekOrigin::Begin), 20u);
    EXPECT_EQ(stream.Length(), 20u);
    for (std::size_t i = 10; i < 20; ++i) {
        EXPECT_EQ(stream.GetBuffer()[i], 0) << i;
    }
    stream.WriteByte(7);
    EXPECT_EQ(stream.Length(), 21u);
}

// Seek cases on a 100-byte stream: where it stands, the call, and the position or the error.
struct SeekCase {
    std::uint64_t position;
    std::int64_t offset;
    SeekOrigin origin;
    std::int64_t expected;  // -1: out_of_range with `message`, -2: invalid_argument
    const char* message;
};

TEST(MemoryStream, SeekRules) {
    const SeekCase cases[] = {
        {0, 0, SeekOrigin::End, 100, ""},
        {0, -4, SeekOrigin::End, -1, "xMemoryStream length must be non-negative and less than 2^63 - 1 - origin."},
        {100, -4, SeekOrigin::End, 96, ""},
        {0, -1, SeekOrigin::Current, -1, "xMemoryStream length must be non-negative and less than 2^63 - 1 - origin."},
        {5, -1, SeekOrigin::Begin, -1, "Unable to seek to before stream start location"},
        {5, 3, SeekOrigin::Current, 8, ""},
        {5, 50, SeekOrigin::Begin, 50, ""},
        {5, 0, static_cast<SeekOrigin>(7), -2, "Invalid seek origin"},
    };
    for (const SeekCase& c : cases) {
        MemoryStream stream;
        const auto bytes = Bytes(100);
        stream.Write(bytes.data(), 0, bytes.size());
        stream.Seek(static_cast<std::int64_t>(c.position), SeekOrigin::Begin);
        const std::string label = std::to_string(c.position) + " " + std::to_string(c.offset);
        if (c.expected >= 0) {
            EXPECT_EQ(stream.Seek(c.offset, c.origin), static_cast<std::uint64_t>(c.expected)) << label;
            continue;
        }
        try {
            stream.Seek(c.offset, c.origin);
            ADD_FAILURE() << "no error for " << label;
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(c.expected, -1) << label;
            EXPECT_STREQ(error.what(), c.message);
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(c.expected, -2) << label;
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(stream.Position(), c.position) << "a failed seek moves nothing: " << label;
    }
}

TEST(MemoryStream, ReadsUpToTheEnd) {
    MemoryStream stream;
    const auto bytes = Bytes(10);
    stream.Write(bytes.data(), 0, bytes.size());
    stream.Seek(4, SeekOrigin::Begin);
    std::vector<std::uint8_t> out(20, 0xEE);
    EXPECT_EQ(stream.Read(out.data(), 2, 20), 6u);
    EXPECT_EQ(out[1], 0xEE);
    EXPECT_EQ(out[2], bytes[4]);
    EXPECT_EQ(out[7], bytes[9]);
    EXPECT_EQ(out[8], 0xEE);
    EXPECT_EQ(stream.Read(out.data(), 0, 1), 0u);
    EXPECT_EQ(out[0], 0xEE) << "a read at the end leaves the buffer untouched";
    EXPECT_EQ(stream.ReadByte(), 255);
}

TEST(MemoryStream, NullBuffersAreRefused) {
    MemoryStream stream;
    for (const auto& call : std::vector<std::function<void()>>{[&] { stream.Read(nullptr, 0, 1); },
                                                               [&] { stream.Write(nullptr, 0, 0); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Buffer cannot be null.");
            EXPECT_NE(dynamic_cast<const boost::exception*>(&error), nullptr) << "raised with its throw site";
        }
    }
}

// Records every Write it receives.
class RecordingStream : public MemoryStream {
public:
    void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override {
        writes.push_back(count);
        MemoryStream::Write(buffer, offset, count);
    }
    std::vector<std::uint64_t> writes;
};

TEST(MemoryStream, CopyToWritesEverythingInOneCallWhateverThePosition) {
    MemoryStream empty;
    RecordingStream nothing;
    empty.CopyTo(nothing);
    EXPECT_TRUE(nothing.writes.empty());

    MemoryStream source;
    const auto bytes = Bytes(10000);
    source.Write(bytes.data(), 0, bytes.size());
    source.Seek(123, SeekOrigin::Begin);
    RecordingStream copy;
    source.CopyTo(copy);
    EXPECT_EQ(copy.writes, std::vector<std::uint64_t>{10000});
    EXPECT_EQ(std::vector<std::uint8_t>(copy.GetBuffer(), copy.GetBuffer() + copy.Length()), bytes);
    EXPECT_EQ(source.Position(), 123u);
}

using FileStreams = TempDir;

TEST_F(FileStreams, ReadFileStreamReadsAndMeasures) {
    WriteFile("ten", Bytes(10));
    ReadFileStream stream(Path("ten"));
    EXPECT_EQ(stream.Length(), 10u);
    EXPECT_TRUE(stream.CanRead());
    EXPECT_FALSE(stream.CanWrite());
    std::vector<std::uint8_t> out(4096);
    EXPECT_EQ(stream.Read(out.data(), 0, 4096), 10u);
    EXPECT_EQ(out[9], 10);
    EXPECT_EQ(stream.Position(), 10u);
    EXPECT_EQ(stream.Read(out.data(), 0, 4096), 0u);
    EXPECT_EQ(stream.Seek(3, SeekOrigin::Begin), 3u);
    EXPECT_EQ(stream.ReadByte(), 4);

    WriteFile("empty", {});
    ReadFileStream empty(Path("empty"));
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(empty.Read(out.data(), 0, 1), 0u);
}

TEST_F(FileStreams, ReadFileStreamErrors) {
    const std::wstring missing = Path("missing.mxf");
    try {
        ReadFileStream stream(missing);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not open file for reading '" + (_dir / "missing.mxf").string() + "'");
    }
    WriteFile("one", Bytes(1));
    ReadFileStream stream(Path("one"));
    const std::uint8_t byte = 0;
    EXPECT_THROW(
        {
            try {
                stream.Write(&byte, 0, 1);
            } catch (const IOException& error) {
                EXPECT_STREQ(error.what(), "Attempt to write into readonly stream");
                throw;
            }
        },
        IOException);
    try {
        stream.Read(nullptr, 0, 1);
        ADD_FAILURE();
    } catch (const ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Argument 'buffer' cannot be nullptr");
    }
    try {
        stream.Seek(0, static_cast<SeekOrigin>(9));
        ADD_FAILURE();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Invalid seek origin value");
    }
}

TEST_F(FileStreams, WriteFileStreamEmptiesAndTracksTheLength) {
    WriteFile("old", Bytes(50));
    {
        WriteFileStream stream(Path("old"));
        EXPECT_EQ(stream.Length(), 0u);
        const auto five = Bytes(5);
        stream.Write(five.data(), 0, 5);
        stream.Seek(0, SeekOrigin::Begin);
        stream.Write(five.data(), 3, 2);
        EXPECT_EQ(stream.Length(), 5u);
        EXPECT_EQ(stream.Position(), 2u);
        std::uint8_t byte = 0;
        try {
            stream.Read(&byte, 0, 1);
            ADD_FAILURE();
        } catch (const IOException& error) {
            EXPECT_STREQ(error.what(), "Attempt to read from writeonly stream");
        }
        EXPECT_THROW(stream.CopyTo(stream), IOException);
    }
    EXPECT_EQ(std::filesystem::file_size(_dir / "old"), 5u);
    std::ifstream in(_dir / "old", std::ios::binary);
    EXPECT_EQ(in.get(), 4);
    EXPECT_EQ(in.get(), 5);
    EXPECT_EQ(in.get(), 3);
}

TEST_F(FileStreams, WriteFileStreamReportsWhatTheFileSystemRefuses) {
    try {
        WriteFileStream stream(Path("no-such-dir/VOLINDEX"));
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not open file for writting '" + (_dir / "no-such-dir/VOLINDEX").string() + "'");
    }
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "/dev/full is not available here";
    }
    for (const bool closing : {false, true}) {
        WriteFileStream full(L"/dev/full");
        const auto block = Bytes(100);
        EXPECT_THROW(
            {
                full.Write(block.data(), 0, block.size());
                closing ? full.Close() : full.Flush();
            },
            IOException)
            << (closing ? "close" : "flush");
    }
}

TEST_F(FileStreams, PathsKeepCharactersOutsideAscii) {
    const std::wstring name = _dir.wstring() + L"/Fr\u00e9d\u00e9ric \u6620\u753b.xml";
    {
        WriteFileStream stream(name);
        const auto bytes = Bytes(3);
        stream.Write(bytes.data(), 0, bytes.size());
    }
    EXPECT_TRUE(std::filesystem::exists(_dir / u8"Fr\u00e9d\u00e9ric \u6620\u753b.xml"));
    EXPECT_EQ(ReadFileStream(name).Length(), 3u);
}

}  // namespace
