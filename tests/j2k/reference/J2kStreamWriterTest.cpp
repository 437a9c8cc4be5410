#include <gtest/gtest.h>

#include <vector>

#include "base/Exception.h"
#include "base/MemoryStream.h"
#include "j2k/reference/J2kStreamWriter.h"

using vantrel::base::ArgumentNullException;
using vantrel::base::IOException;
using vantrel::base::MemoryStream;
using vantrel::j2k::J2kStreamWriter;

namespace {

const std::vector<std::uint8_t> kTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// A memory stream whose writes and seeks raise once failing is set.
class FailingStream : public MemoryStream {
public:
    void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override {
        if (failWrites)
            BOOST_THROW_EXCEPTION(IOException("disk full"));
        MemoryStream::Write(buffer, offset, count);
    }
    std::uint64_t Seek(std::int64_t offset, vantrel::base::SeekOrigin origin) override {
        if (failSeeks)
            BOOST_THROW_EXCEPTION(IOException("cannot seek"));
        return MemoryStream::Seek(offset, origin);
    }
    bool failWrites = false;
    bool failSeeks = false;
};

}  // namespace

TEST(J2kStreamWriter, RefusesNullStream) { EXPECT_THROW(J2kStreamWriter(nullptr), ArgumentNullException); }

TEST(J2kStreamWriter, StartsWithNoRewriteOpen) {
    MemoryStream stream;
    J2kStreamWriter writer(&stream);
    EXPECT_EQ(writer.RewritePosition(), -1);
    EXPECT_NE(writer.LibraryStream(), nullptr);
    EXPECT_TRUE(writer.LastError().empty());
}

TEST(J2kStreamWriter, WritesAtTheStreamPosition) {
    MemoryStream stream;
    J2kStreamWriter writer(&stream);
    ASSERT_TRUE(writer.Write(kTen.data(), kTen.size()));
    EXPECT_EQ(stream.Position(), 10u);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.GetBuffer(), stream.GetBuffer() + 10), kTen);
}

TEST(J2kStreamWriter, RewriteStepsBackAndReturns) {
    MemoryStream stream;
    J2kStreamWriter writer(&stream);
    ASSERT_TRUE(writer.Write(kTen.data(), kTen.size()));
    ASSERT_TRUE(writer.StartRewrite(4));
    EXPECT_EQ(stream.Position(), 6u);
    EXPECT_EQ(writer.RewritePosition(), 10);
    const std::uint8_t patch[] = {0xAA, 0xBB};
    ASSERT_TRUE(writer.Write(patch, 2));
    ASSERT_TRUE(writer.EndRewrite());
    EXPECT_EQ(stream.Position(), 10u);
    EXPECT_EQ(writer.RewritePosition(), -1);
    EXPECT_EQ(stream.Length(), 10u);
    EXPECT_EQ(stream.GetBuffer()[6], 0xAA);
    EXPECT_EQ(stream.GetBuffer()[7], 0xBB);
}

TEST(J2kStreamWriter, SecondStartRewriteFailsAndLeavesThePosition) {
    MemoryStream stream;
    J2kStreamWriter writer(&stream);
    ASSERT_TRUE(writer.Write(kTen.data(), kTen.size()));
    ASSERT_TRUE(writer.StartRewrite(4));
    EXPECT_FALSE(writer.StartRewrite(2));
    EXPECT_EQ(stream.Position(), 6u);
    EXPECT_EQ(writer.RewritePosition(), 10);
    EXPECT_TRUE(writer.EndRewrite());
    EXPECT_EQ(stream.Position(), 10u);
}

TEST(J2kStreamWriter, EndRewriteWithoutStartFails) {
    MemoryStream stream;
    J2kStreamWriter writer(&stream);
    ASSERT_TRUE(writer.Write(kTen.data(), kTen.size()));
    EXPECT_FALSE(writer.EndRewrite());
    EXPECT_EQ(stream.Position(), 10u);
    ASSERT_TRUE(writer.StartRewrite(1));
    ASSERT_TRUE(writer.EndRewrite());
    EXPECT_FALSE(writer.EndRewrite());
}

TEST(J2kStreamWriter, LibrarySeeksMapOntoOneRewriteCountedFromTheStartPosition) {
    MemoryStream stream;
    stream.Write(kTen.data(), 0, 5);  // the codestream starts at 5
    J2kStreamWriter writer(&stream);
    ASSERT_TRUE(writer.Write(kTen.data(), kTen.size()));
    EXPECT_TRUE(writer.SeekTo(10));  // where it is: nothing to do
    EXPECT_EQ(writer.RewritePosition(), -1);
    ASSERT_TRUE(writer.SeekTo(2));  // backwards: starts a rewrite
    EXPECT_EQ(stream.Position(), 7u);
    EXPECT_EQ(writer.RewritePosition(), 15);
    EXPECT_FALSE(writer.SeekTo(4));   // a second rewrite while one is open
    EXPECT_FALSE(writer.SeekTo(12));  // anywhere but the rewrite's start
    EXPECT_EQ(stream.Position(), 7u);
    ASSERT_TRUE(writer.SeekTo(10));  // back to where the rewrite started: ends it
    EXPECT_EQ(stream.Position(), 15u);
    EXPECT_EQ(writer.RewritePosition(), -1);
    ASSERT_TRUE(writer.Skip(3));  // forwards: moves on
    EXPECT_EQ(stream.Position(), 18u);
    EXPECT_EQ(writer.RewritePosition(), -1);
}

TEST(J2kStreamWriter, StreamExceptionsBecomeFailures) {
    FailingStream stream;
    J2kStreamWriter writer(&stream);
    ASSERT_TRUE(writer.Write(kTen.data(), kTen.size()));
    stream.failWrites = true;
    EXPECT_FALSE(writer.Write(kTen.data(), kTen.size()));
    EXPECT_EQ(writer.LastError(), "disk full");
    stream.failSeeks = true;
    EXPECT_FALSE(writer.StartRewrite(4));
    EXPECT_EQ(writer.LastError(), "cannot seek");
    EXPECT_EQ(writer.RewritePosition(), -1);
    EXPECT_FALSE(writer.SeekTo(2));
    EXPECT_FALSE(writer.Skip(2));
    stream.failSeeks = false;
    ASSERT_TRUE(writer.StartRewrite(4));
    stream.failSeeks = true;
    EXPECT_FALSE(writer.EndRewrite());
    EXPECT_EQ(writer.RewritePosition(), 10);
}
