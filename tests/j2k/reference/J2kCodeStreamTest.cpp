#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "base/MemoryStream.h"
#include "j2k/J2kTestSupport.h"
#include "j2k/reference/J2kCodeStream.h"

using vantrel::base::ArgumentNullException;
using vantrel::base::IOException;
using vantrel::base::MemoryStream;
using vantrel::j2k::J2kCodeStream;
using namespace vantrel::j2ktest;

namespace {

constexpr std::int64_t kBudget24 = 1302083;

// Compresses a frame (four samples per pixel, the top 12 bits of the first three used) straight through a
// J2kCodeStream at the stream's position; the bytes written.
std::vector<std::uint8_t> Compress(int width, int height, const Frame& frame, MemoryStream& stream,
                                   const std::string& comment = "", std::int64_t bytes = kBudget24 - 32) {
    const std::uint64_t start = stream.Position();
    {
        J2kCodeStream codeStream(width, height, 54, &stream, comment, bytes, J2kCodeStream::kMaxComponentBytes);
        for (int c = 0; c < 3; ++c) {
            std::int32_t* samples = codeStream.Samples(c);
            for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
                samples[i] = frame[4 * i + c] >> 4;
        }
        codeStream.Compress();
    }
    EXPECT_EQ(stream.Position(), stream.Length());
    return {stream.GetBuffer() + start, stream.GetBuffer() + stream.Length()};
}

std::vector<std::uint8_t> Compress(int width, int height, const Frame& frame) {
    MemoryStream stream;
    return Compress(width, height, frame, stream);
}

std::vector<std::string> All(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

std::string First(const std::string& text, const std::string& pattern) {
    const auto found = All(text, pattern);
    return found.empty() ? "(absent)" : found.front();
}

class OutputThatFails : public MemoryStream {
public:
    void Write(const std::uint8_t*, std::uint64_t, std::uint64_t) override {
        BOOST_THROW_EXCEPTION(IOException("the disk is full"));
    }
};

}  // namespace

TEST(J2kCodeStream, ProfileFollowsThePictureSize) {
    for (auto [w, h] : {std::pair{2048, 1080}, {1998, 1080}, {2048, 858}, {32, 32}}) {
        EXPECT_FALSE(J2kCodeStream::IsFourK(w, h)) << w << " x " << h;
        EXPECT_EQ(J2kCodeStream::TilePartsPerComponent(w, h), 1);
    }
    for (auto [w, h] : {std::pair{2049, 1080}, {2048, 1081}, {4096, 2160}, {3996, 2160}, {4096, 1716}}) {
        EXPECT_TRUE(J2kCodeStream::IsFourK(w, h)) << w << " x " << h;
        EXPECT_EQ(J2kCodeStream::TilePartsPerComponent(w, h), 2);
    }
}

// The marker reader the tests use agrees with opj_dump on everything opj_dump shows of a main header.
TEST(J2kCodeStream, MarkerReaderAgreesWithOpjDump) {
    if (!HaveProgram("opj_dump"))
        GTEST_SKIP() << "opj_dump is not installed (Debian: libopenjp2-tools)";
    TemporaryDirectory dir;
    for (auto [w, h] : {std::pair{320, 200}, {2049, 64}}) {
        const auto bytes = Compress(w, h, NaturalFrame(w, h));
        const Codestream c = ParseCodestream(bytes);
        WriteFile(dir.File("dump.j2c"), bytes);
        const std::string dump = OutputOf({"opj_dump", "-i", dir.File("dump.j2c")});

        EXPECT_EQ(First(dump, R"(x1=(\d+))"), std::to_string(c.width));
        EXPECT_EQ(First(dump, R"(y1=(\d+))"), std::to_string(c.height));
        EXPECT_EQ(First(dump, R"(tdx=(\d+))"), std::to_string(c.tileWidth));
        EXPECT_EQ(First(dump, R"(tdy=(\d+))"), std::to_string(c.tileHeight));
        EXPECT_EQ(First(dump, R"(numcomps=(\d+))"), std::to_string(c.components.size()));
        ASSERT_EQ(c.components.size(), 3u);
        const auto precisions = All(dump, R"(\sprec=(\d+))");
        const auto signs = All(dump, R"(sgnd=(\d+))");
        ASSERT_EQ(precisions.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(precisions[i], std::to_string(c.components[i].precision));
            EXPECT_EQ(signs[i], c.components[i].isSigned ? "1" : "0");
        }
        EXPECT_EQ(std::stoi(First(dump, R"(default tile \{\s*csty=0x([0-9a-f]+))"), nullptr, 16), c.scod);
        EXPECT_EQ(std::stoi(First(dump, R"(prg=0x([0-9a-f]+))"), nullptr, 16), c.progression);
        EXPECT_EQ(First(dump, R"(numlayers=(\d+))"), std::to_string(c.layers));
        EXPECT_EQ(First(dump, R"(mct=(\d+))"), std::to_string(c.mct));
        EXPECT_EQ(First(dump, R"(numresolutions=(\d+))"), std::to_string(c.levels + 1));
        EXPECT_EQ(First(dump, R"(cblkw=2\^(\d+))"), std::to_string(c.blockWidthExponent + 2));
        EXPECT_EQ(First(dump, R"(cblkh=2\^(\d+))"), std::to_string(c.blockHeightExponent + 2));
        EXPECT_EQ(First(dump, R"(cblksty=(\d+))"), std::to_string(c.blockStyle));
        EXPECT_EQ(First(dump, R"(qmfbid=(\d+))"), std::to_string(c.transform == 0 ? 0 : 1));
        EXPECT_EQ(First(dump, R"(qntsty=(\d+))"), std::to_string(c.quantisationStyle));
        EXPECT_EQ(First(dump, R"(numgbits=(\d+))"), std::to_string(c.guardBits));

        std::string precincts;
        for (std::uint8_t p : c.precincts)
            precincts += "(" + std::to_string(p & 15) + "," + std::to_string(p >> 4) + ") ";
        EXPECT_EQ(First(dump, R"(preccintsize \(w,h\)=((?:\(\d+,\d+\) )+))"), precincts);
        std::string steps;
        for (auto [exponent, mantissa] : c.steps)
            steps += "(" + std::to_string(mantissa) + "," + std::to_string(exponent) + ") ";
        EXPECT_EQ(First(dump, R"(stepsizes \(m,e\)=((?:\(\d+,\d+\) )+))"), steps);

        std::vector<std::string> markers;
        for (const auto& m : c.mainHeader) {
            char line[80];
            std::snprintf(line, sizeof line, "type=0x%04x, pos=%zu, len=%zu", m.marker, m.offset, m.length);
            markers.emplace_back(line);
        }
        EXPECT_EQ(All(dump, R"((type=0x[0-9a-f]+, pos=\d+, len=\d+))"), markers);
    }
}

TEST(J2kCodeStream, TwoKCodestreamCarriesTheProfile) {
    const auto bytes = Compress(640, 360, NaturalFrame(640, 360));
    const Codestream c = ParseCodestream(bytes);
    EXPECT_EQ(c.rsiz, 3);
    EXPECT_EQ(c.progression, 4);
    EXPECT_EQ(c.levels, 5);
    EXPECT_EQ(c.layers, 1);
    EXPECT_EQ(c.transform, 0);
    EXPECT_EQ(c.mct, 1);
    EXPECT_EQ(c.guardBits, 1);
    EXPECT_EQ(c.steps.size(), 16u);
    EXPECT_EQ(c.precincts, (std::vector<std::uint8_t>{0x77, 0x88, 0x88, 0x88, 0x88, 0x88}));
    ASSERT_EQ(c.tileParts.size(), 3u);
    ASSERT_EQ(c.tlm.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(c.tlm[k].second, c.tileParts[k].length);
    EXPECT_TRUE(c.endsWithEoc);
}

// Above 2048 x 1080 the 4K profile: Rsiz 4, five levels and sixteen steps still, and the library's progression
// change that puts the highest resolution in tile-parts of its own, all of them in the TLM records.
TEST(J2kCodeStream, LargerThanTwoKIsFourK) {
    for (auto [w, h] : {std::pair{2049, 1080}, {2048, 1081}}) {
        const auto bytes = Compress(w, h, ConstantFrame(w, h, 0x8000));
        const Codestream c = ParseCodestream(bytes);
        EXPECT_EQ(c.rsiz, 4) << w << " x " << h;
        EXPECT_EQ(c.width, static_cast<std::uint32_t>(w));
        EXPECT_EQ(c.height, static_cast<std::uint32_t>(h));
        EXPECT_EQ(c.levels, 5);
        EXPECT_EQ(c.steps.size(), 16u);
        EXPECT_EQ(c.guardBits, 1);
        EXPECT_TRUE(c.hasPoc);
        ASSERT_EQ(c.tileParts.size(), 6u);
        ASSERT_EQ(c.tlm.size(), 6u);
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(c.tlm[k].second, c.tileParts[k].length);
        EXPECT_TRUE(c.endsWithEoc);
    }
}

TEST(J2kCodeStream, WritesFromTheStreamPositionAndFillsInTheTileParts) {
    MemoryStream stream;
    const std::uint8_t prefix[7] = {1, 2, 3, 4, 5, 6, 7};
    stream.Write(prefix, 0, sizeof prefix);
    const auto bytes = Compress(96, 64, NaturalFrame(96, 64), stream);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.GetBuffer(), stream.GetBuffer() + 7),
              std::vector<std::uint8_t>(prefix, prefix + 7));
    const Codestream c = ParseCodestream(bytes);
    ASSERT_TRUE(c.hasSoc);
    ASSERT_EQ(c.tlm.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(c.tlm[k].second, c.tileParts[k].length);
    EXPECT_TRUE(c.endsWithEoc);
}

TEST(J2kCodeStream, ComponentSizesAddUpTheTileParts) {
    const auto bytes = Compress(2049, 32, NaturalFrame(2049, 32));
    const Codestream c = ParseCodestream(bytes);
    ASSERT_EQ(c.tileParts.size(), 6u);
    const auto sizes = J2kCodeStream::ComponentSizes(bytes.data(), bytes.size());
    for (std::size_t component = 0; component < 3; ++component) {
        EXPECT_EQ(sizes[component], c.tileParts[component].length + c.tileParts[component + 3].length);
    }
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 1);
    EXPECT_THROW(J2kCodeStream::ComponentSizes(truncated.data(), truncated.size()), std::runtime_error);
    std::vector<std::uint8_t> stretched = bytes;
    stretched[c.tileParts[0].offset + 9] += 1;  // Psot one byte longer
    EXPECT_THROW(J2kCodeStream::ComponentSizes(stretched.data(), stretched.size()), std::runtime_error);
}

TEST(J2kCodeStream, CommentReplacesTheLibrarysOwn) {
    MemoryStream stream;
    const auto bytes = Compress(64, 64, NaturalFrame(64, 64), stream, "Vantrel test frame");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Vantrel test frame"), std::string::npos);
    EXPECT_EQ(text.find("OpenJPEG"), std::string::npos);
}

TEST(J2kCodeStream, SamplesGoToTheLibraryOnce) {
    MemoryStream stream;
    J2kCodeStream codeStream(32, 32, 54, &stream, "", kBudget24, J2kCodeStream::kMaxComponentBytes);
    EXPECT_EQ(stream.Length(), 0u);
    for (int c = 0; c < 3; ++c) {
        ASSERT_NE(codeStream.Samples(c), nullptr);
        std::fill(codeStream.Samples(c), codeStream.Samples(c) + 32 * 32, 2048);
    }
    EXPECT_THROW(codeStream.Samples(3), std::out_of_range);
    codeStream.Compress();
    EXPECT_GT(stream.Length(), 0u);
    EXPECT_EQ(codeStream.Samples(0), nullptr);
    EXPECT_THROW(codeStream.Compress(), std::logic_error);
}

TEST(J2kCodeStream, QualityIndexPicksTheLadder) {
    MemoryStream stream;
    EXPECT_EQ(std::string(J2kCodeStream(64, 64, 54, &stream, "", kBudget24, kBudget24).QuantisationLadder())
                  .rfind("Qabs_steps=0.0002441,", 0),
              0u);
    EXPECT_EQ(std::string(J2kCodeStream(4096, 2160, 54, &stream, "", kBudget24, kBudget24).QuantisationLadder())
                  .rfind("Qabs_steps=0.0001221,", 0),
              0u);
    EXPECT_THROW(J2kCodeStream(64, 64, 46, &stream, "", kBudget24, kBudget24), std::logic_error);
}

TEST(J2kCodeStream, RefusesWhatTheProfileCannotHold) {
    MemoryStream stream;
    for (auto [w, h] : {std::pair{0, 64}, {64, 0}, {31, 64}, {64, 31}, {4097, 2160}, {4096, 2161}, {-1, 64}}) {
        EXPECT_THROW(J2kCodeStream(w, h, 54, &stream, "", kBudget24, kBudget24), std::invalid_argument)
            << w << " x " << h;
    }
    EXPECT_THROW(J2kCodeStream(64, 64, 54, &stream, "", 16, kBudget24), std::invalid_argument);
    EXPECT_THROW(J2kCodeStream(64, 64, 54, &stream, "", kBudget24, 14), std::invalid_argument);
    EXPECT_THROW(J2kCodeStream(64, 64, 54, nullptr, "", kBudget24, kBudget24), ArgumentNullException);
}

TEST(J2kCodeStream, FailedOutputRaisesTheStreamsError) {
    OutputThatFails stream;
    J2kCodeStream codeStream(32, 32, 54, &stream, "", kBudget24, J2kCodeStream::kMaxComponentBytes);
    for (int c = 0; c < 3; ++c)
        std::fill(codeStream.Samples(c), codeStream.Samples(c) + 32 * 32, 100);
    try {
        codeStream.Compress();
        FAIL() << "no exception";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("the disk is full"), std::string::npos) << e.what();
    }
}
