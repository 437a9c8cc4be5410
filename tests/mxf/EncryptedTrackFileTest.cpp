// Encrypted SMPTE track files (SMPTE 429-6) read by asdcplib's tools: asdcp-info tells the
// cryptographic context, asdcp-test decrypts every frame with the content key, checking each integrity
// pack, and gives back exactly what was written; another key is refused. Skips, saying why, when the
// judges or the fixtures are absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "crypto/ContentKey.h"
#include "mxf/Error.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/PcmTrackFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

class EncryptedTrackFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ReferenceDirectory()) {
            GTEST_SKIP() << "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the codestreams are there";
        }
        if (!JudgeBuilt("asdcp-test", {"-V"})) {
            GTEST_SKIP() << "asdcp-test is not built in " << SharedDirectory() / "judges"
                         << " (run its setup)";
        }
    }

    TempDirectory _dir;
    crypto::ContentKey _key = crypto::ContentKey::Generate("MDIK");
};

TEST_F(EncryptedTrackFileTest, AsdcpTestDecryptsEveryPictureFrame) {
    std::vector<Bytes> codestreams;
    for (const char* name : {"f01.j2c", "f02.j2c", "f03.j2c"}) {
        codestreams.push_back(ReadFile(*ReferenceDirectory() / "j2c" / name));
    }
    PictureTrackParameters parameters;
    parameters.storedWidth = 2048;
    parameters.storedHeight = 1080;
    parameters.assetId = ParseUuid("11111111-2222-4333-8444-555555555555");
    parameters.standard = base::Standard::Smpte;
    parameters.encryption = TrackEncryption{_key.key, _key.id};
    const std::string path = (_dir / "picture.mxf").string();
    {
        J2kTrackFileWriter writer(path, parameters);
        for (const Bytes& codestream : codestreams) {
            writer.WriteFrame(codestream.data(), codestream.size());
        }
        writer.Finish();
    }
    const ProcessResult info = RunJudge("asdcp-info", {"-i", path});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("EncryptedEssence: Yes"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("HMAC: Yes"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("CryptographicKeyID: " + base::UuidText(_key.id)), std::string::npos) << info.out;
    const ProcessResult header = RunJudge("asdcp-info", {"-H", path});
    EXPECT_NE(header.out.find("EventComment = AS-DCP KLV Encryption"), std::string::npos) << header.out;
    EXPECT_NE(header.out.find("SourceEssenceContainer = 060e2b34.04010107.0d010301.020c0100"), std::string::npos);
    const ProcessResult walk = RunJudge("klvwalk", {path});
    EXPECT_EQ(walk.status, 0) << walk.err;

    const ProcessResult decrypted =
        RunJudge("asdcp-test", {"-x", (_dir / "f").string(), "-k", Hex(_key.key), "-m", path});
    ASSERT_EQ(decrypted.status, 0) << decrypted.out << decrypted.err;
    for (std::size_t i = 0; i < codestreams.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%06u.j2c", static_cast<unsigned>(i));
        EXPECT_TRUE(ReadFile(_dir / name) == codestreams[i]) << name << " differs from the frame written";
    }
    const ProcessResult wrongKey = RunJudge(
        "asdcp-test", {"-x", (_dir / "g").string(), "-k", Hex(crypto::ContentKey::Generate("MDIK").key), path});
    EXPECT_NE(wrongKey.status, 0);
}

TEST_F(EncryptedTrackFileTest, AsdcpTestDecryptsTheSoundWithAShortLastFrame) {
    Bytes samples(2000 * 3 * 6 + 3 * 6 * 100);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    SoundTrackParameters parameters;
    parameters.channelCount = 6;
    parameters.blockAlign = 18;
    parameters.assetId = ParseUuid("21111111-2222-4333-8444-555555555555");
    parameters.standard = base::Standard::Smpte;
    parameters.encryption = TrackEncryption{_key.key, _key.id};
    const std::string path = (_dir / "sound.mxf").string();
    {
        PcmTrackFileWriter writer(path, parameters);
        for (std::size_t at = 0; at < samples.size(); at += writer.FrameCapacity()) {
            writer.WriteFrame(samples.data() + at, std::min(writer.FrameCapacity(), samples.size() - at));
        }
        writer.Finish();
    }
    const ProcessResult decrypted =
        RunJudge("asdcp-test", {"-x", (_dir / "sound").string(), "-k", Hex(_key.key), "-m", path});
    ASSERT_EQ(decrypted.status, 0) << decrypted.out << decrypted.err;
    const Bytes unwrapped = ReadFile(_dir / "sound");
    // The samples end the WAV file asdcp-test writes (its header counts whole frames).
    ASSERT_GE(unwrapped.size(), samples.size());
    EXPECT_TRUE(Bytes(unwrapped.end() - static_cast<std::ptrdiff_t>(samples.size()), unwrapped.end()) == samples);
}

TEST(EncryptedTrackFileRefusalTest, InteropFilesAreNeverEncrypted) {
    TempDirectory dir;
    PictureTrackParameters parameters;
    parameters.storedWidth = 2048;
    parameters.storedHeight = 1080;
    const crypto::ContentKey key = crypto::ContentKey::Generate("MDIK");
    parameters.encryption = TrackEncryption{key.key, key.id};
    EXPECT_THROW(J2kTrackFileWriter((dir / "p.mxf").string(), parameters), MxfArgumentError);
}

}  // namespace
}  // namespace vantrel::mxf::test
