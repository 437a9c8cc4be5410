// Encrypted SMPTE timed-text track files read by asdcplib's tools: asdcp-info tells the cryptographic
// context, and asdcp-test decrypts the document and every font with the content key, checking each
// integrity pack, and gives back exactly what was written. Skips, saying why, when the judges are absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/Uuid.h"
#include "crypto/ContentKey.h"
#include "mxf/TimedTextTrackFileWriter.h"
#include "support/ChildProcess.h"
#include "support/Judges.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

namespace fs = std::filesystem;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Bytes that are not all alike, so that a font cut, shifted or swapped with another shows.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + (i >> 8));
    }
    return bytes;
}

TEST(EncryptedTimedTextTest, AsdcpTestDecryptsTheDocumentAndEveryFont) {
    if (!testsupport::JudgeBuilt("asdcp-test", {"-V"}) || !testsupport::JudgeBuilt("asdcp-info", {"-V"})) {
        GTEST_SKIP() << "asdcplib's tools are not built in " << SharedDirectory() / "judges"
                     << " (run its setup)";
    }
    const crypto::ContentKey key = crypto::ContentKey::Generate("MDSK");
    TimedTextTrackParameters parameters;
    parameters.duration = 240;
    parameters.assetId = ParseUuid("41111111-2222-4333-8444-555555555555");
    parameters.documentId = ParseUuid("51111111-2222-4333-8444-555555555555");
    parameters.language = "en";
    parameters.encryption = TrackEncryption{key.key, key.id};
    // Two fonts, so that the second's integrity pack is numbered after the first's.
    const std::vector<TimedTextFont> fonts{{ParseUuid("61111111-2222-4333-8444-555555555555"), Pattern(70001, 1)},
                                           {ParseUuid("71111111-2222-4333-8444-555555555555"), Pattern(33, 2)}};
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SubtitleReel "
        "xmlns=\"http://www.smpte-ra.org/schemas/428-7/2010/DCST\"/>\n";
    TempDirectory dir;
    const fs::path path = dir / "subtitle.mxf";
    WriteTimedTextTrackFile(path.string(), parameters, document, fonts);

    const testsupport::ProcessResult info =
        testsupport::RunProgram({JudgePath("asdcp-info").string(), "-i", path.string()});
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    EXPECT_NE(info.out.find("EncryptedEssence: Yes"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("CryptographicKeyID: " + base::UuidText(key.id)), std::string::npos) << info.out;

    // -m checks every integrity pack: the asset id and the element's sequence number.
    const fs::path extracted = dir / "document.xml";
    const testsupport::ProcessResult decrypted = testsupport::RunProgram(
        {JudgePath("asdcp-test").string(), "-x", extracted.string(), "-k", Hex(key.key), "-m", path.string()});
    ASSERT_EQ(decrypted.status, 0) << decrypted.out << decrypted.err;
    const Bytes written(document.begin(), document.end());
    EXPECT_TRUE(ReadFile(extracted) == written) << "the document differs from the one written";
    for (const TimedTextFont& font : fonts) {
        // Named by the resource's id.
        EXPECT_TRUE(ReadFile(dir / base::UuidText(font.id)) == font.bytes)
            << "font " << base::UuidText(font.id) << " differs from the one written";
    }

    const Bytes otherKey = crypto::ContentKey::Generate("MDSK").key;
    const testsupport::ProcessResult refused =
        testsupport::RunProgram({JudgePath("asdcp-test").string(), "-x", (dir / "other.xml").string(), "-k",
                                 Hex(otherKey), "-m", path.string()});
    EXPECT_NE(refused.status, 0) << "another key decrypts the document";
}

}  // namespace
}  // namespace vantrel::mxf::test
