// Encrypted track files as the verifier reads them: without the key their frames go unchecked, with
// it every frame is decrypted and checked; another key, or a byte changed in a frame's encrypted
// value, is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "crypto/ContentKey.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "support/MxfTestSupport.h"
#include "verify/TrackFileCheck.h"

namespace vantrel::verify {
namespace {

using mxf::test::Bytes;
using mxf::test::ReferenceDirectory;
using mxf::test::TempDirectory;

std::vector<NoteCode> Codes(const TrackFileResult& result) {
    std::vector<NoteCode> codes;
    for (const VerificationNote& note : result.findings.Notes()) {
        codes.push_back(note.code);
    }
    return codes;
}

bool Has(const TrackFileResult& result, NoteCode code) {
    const std::vector<NoteCode> codes = Codes(result);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

class EncryptedTrackFileCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ReferenceDirectory()) {
            GTEST_SKIP() << "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the codestreams are there";
        }
        mxf::PictureTrackParameters parameters;
        parameters.storedWidth = 2048;
        parameters.storedHeight = 1080;
        parameters.assetId = mxf::test::ParseUuid("31111111-2222-4333-8444-555555555555");
        parameters.standard = base::Standard::Smpte;
        parameters.encryption = mxf::TrackEncryption{_key.key, _key.id};
        mxf::J2kTrackFileWriter writer(_path.string(), parameters);
        for (const char* name : {"f01.j2c", "f02.j2c", "f03.j2c"}) {
            const Bytes codestream = mxf::test::ReadFile(*ReferenceDirectory() / "j2c" / name);
            writer.WriteFrame(codestream.data(), codestream.size());
        }
        writer.Finish();
    }

    ContentKeys Keys(const crypto::ContentKey& key) const { return {{key.id, key.key}}; }

    TempDirectory _dir;
    std::filesystem::path _path = _dir / "picture.mxf";
    crypto::ContentKey _key = crypto::ContentKey::Generate("MDIK");
};

TEST_F(EncryptedTrackFileCheckTest, WithTheKeyEveryFrameIsDecryptedAndChecked) {
    const TrackFileResult result = CheckTrackFile(_path, "picture.mxf", base::Standard::Smpte, Keys(_key));
    EXPECT_EQ(result.frames, 3);
    EXPECT_EQ(result.frameBytes.size(), 3u) << "the codestream checks saw every frame";
    for (const NoteCode code :
         {NoteCode::UndecryptableFrame, NoteCode::MismatchedIntegrityPack, NoteCode::UncheckedEncryptedEssence,
          NoteCode::MalformedCodestream, NoteCode::UnreadableFrame}) {
        EXPECT_FALSE(Has(result, code)) << CodeName(code);
    }
}

TEST_F(EncryptedTrackFileCheckTest, WithoutTheKeyTheFramesAreNotChecked) {
    const TrackFileResult result = CheckTrackFile(_path, "picture.mxf", base::Standard::Smpte);
    EXPECT_TRUE(Has(result, NoteCode::UncheckedEncryptedEssence));
    EXPECT_FALSE(Has(result, NoteCode::MalformedCodestream));
    const TrackFileResult other =
        CheckTrackFile(_path, "picture.mxf", base::Standard::Smpte, Keys(crypto::ContentKey::Generate("MDIK")));
    EXPECT_TRUE(Has(other, NoteCode::UncheckedEncryptedEssence)) << "a key of another id is no key for the file";
}

TEST_F(EncryptedTrackFileCheckTest, AnotherKeyOrAChangedByteIsFound) {
    crypto::ContentKey wrong = crypto::ContentKey::Generate("MDIK");
    wrong.id = _key.id;
    EXPECT_TRUE(
        Has(CheckTrackFile(_path, "picture.mxf", base::Standard::Smpte, Keys(wrong)), NoteCode::UndecryptableFrame));

    // One byte inside frame 1's ciphertext: key, length, the fixed items, IV and check value, then 100 bytes.
    const std::uint64_t offset = mxf::MxfReader(_path.string()).FrameOffset(1) + 16 + 4 + 68 + 32 + 100;
    {
        std::fstream file(_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        const char byte = static_cast<char>(file.get() ^ 0x01);
        file.seekp(static_cast<std::streamoff>(offset));
        file.put(byte);
    }
    const TrackFileResult changed = CheckTrackFile(_path, "picture.mxf", base::Standard::Smpte, Keys(_key));
    ASSERT_TRUE(Has(changed, NoteCode::MismatchedIntegrityPack));
    for (const VerificationNote& note : changed.findings.Notes()) {
        if (note.code == NoteCode::MismatchedIntegrityPack) {
            EXPECT_NE(note.message.find("1 frames"), std::string::npos) << note.message;
            EXPECT_NE(note.message.find("first frame 1"), std::string::npos) << note.message;
        }
    }
}

}  // namespace
}  // namespace vantrel::verify
