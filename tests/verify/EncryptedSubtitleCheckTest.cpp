// An encrypted SMPTE timed-text track file as the verifier reads it: without the key its document and
// fonts go unchecked with a warning; with it both are decrypted and the subtitle checks see the
// plaintext; another key, or a byte changed in the document's or a font's encrypted value, is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "base/Uuid.h"
#include "crypto/ContentKey.h"
#include "mxf/MxfReader.h"
#include "mxf/TimedTextTrackFileWriter.h"
#include "support/MxfTestSupport.h"
#include "verify/SubtitleCheck.h"
#include "verify/TrackFileCheck.h"

namespace vantrel::verify {
namespace {

using mxf::test::Bytes;
using mxf::test::TempDirectory;

constexpr char kAssetId[] = "81111111-2222-4333-8444-555555555555";
constexpr char kDocumentId[] = "91111111-2222-4333-8444-555555555555";
constexpr char kFontId[] = "a1111111-2222-4333-8444-555555555555";
constexpr std::size_t kFontSize = 2000;
// Within an encrypted value: the triplet's fixed items, then the IV and the check value.
constexpr std::uint64_t kCiphertextAt = 68 + 32;

// One cue, from 5 s to 9 s at 24 fps.
std::string Document() {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<SubtitleReel xmlns=\"http://www.smpte-ra.org/schemas/428-7/2010/DCST\">\n"
               "  <Id>urn:uuid:") +
           kDocumentId +
           "</Id>\n"
           "  <ContentTitleText>Encrypted</ContentTitleText>\n"
           "  <IssueDate>2026-12-31T12:00:00+00:00</IssueDate>\n"
           "  <Language>en</Language>\n"
           "  <EditRate>24 1</EditRate>\n"
           "  <TimeCodeRate>24</TimeCodeRate>\n"
           "  <LoadFont ID=\"font\">urn:uuid:" +
           kFontId +
           "</LoadFont>\n"
           "  <SubtitleList>\n"
           "    <Font ID=\"font\">\n"
           "      <Subtitle SpotNumber=\"1\" TimeIn=\"00:00:05:00\" TimeOut=\"00:00:09:00\" FadeUpTime=\"00:00:00:00\" "
           "FadeDownTime=\"00:00:00:00\">\n"
           "        <Text Valign=\"bottom\" Vposition=\"10\">A line to read</Text>\n"
           "      </Subtitle>\n"
           "    </Font>\n"
           "  </SubtitleList>\n"
           "</SubtitleReel>\n";
}

bool Has(const Findings& findings, NoteCode code) {
    return std::any_of(findings.Notes().begin(), findings.Notes().end(),
                       [code](const VerificationNote& note) { return note.code == code; });
}

std::size_t Errors(const Findings& findings) {
    return static_cast<std::size_t>(
        std::count_if(findings.Notes().begin(), findings.Notes().end(),
                      [](const VerificationNote& n) { return n.severity == Severity::Error; }));
}

std::string Listed(const Findings& findings) {
    std::string text;
    for (const VerificationNote& note : findings.Notes()) {
        text += std::string(CodeName(note.code)) + ": " + note.message + "\n";
    }
    return text;
}

// Where a KLV's value starts, after its key and BER length.
std::uint64_t ValueStart(const Bytes& file, std::uint64_t key) {
    const std::uint8_t first = file[key + 16];
    return key + 16 + (first < 0x80 ? 1 : 1 + (first & 0x7fu));
}

class EncryptedSubtitleCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        mxf::TimedTextTrackParameters parameters;
        parameters.duration = 240;
        parameters.assetId = mxf::test::ParseUuid(kAssetId);
        parameters.documentId = mxf::test::ParseUuid(kDocumentId);
        parameters.language = "en";
        parameters.encryption = mxf::TrackEncryption{_key.key, _key.id};
        Bytes font(kFontSize);
        for (std::size_t i = 0; i < font.size(); ++i) {
            font[i] = static_cast<std::uint8_t>(i * 13 + 5);
        }
        mxf::WriteTimedTextTrackFile(_path.string(), parameters, Document(), {{mxf::test::ParseUuid(kFontId), font}});
        _track.picture = false;
        _track.id = kAssetId;
        _track.intrinsicDuration = 240;
        _track.language = "en";
    }

    ContentKeys Keys(const crypto::ContentKey& key) const { return {{key.id, key.key}}; }

    // The track file's findings and the subtitle check's, for a reel of `frames`.
    Findings Check(const ContentKeys& keys, std::int64_t frames = 240) const {
        Findings findings = CheckTrackFile(_path, "subtitle.mxf", base::Standard::Smpte, keys).findings;
        const SubtitleReel reel{"cpl.xml", frames, EditRate{24, 1}, &_track};
        CheckSmpteSubtitle(_path, "subtitle.mxf", reel, keys, findings);
        return findings;
    }

    void FlipByte(std::uint64_t offset) const {
        std::fstream file(_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        const char byte = static_cast<char>(file.get() ^ 0x01);
        file.seekp(static_cast<std::streamoff>(offset));
        file.put(byte);
    }

    TempDirectory _dir;
    std::filesystem::path _path = _dir / "subtitle.mxf";
    crypto::ContentKey _key = crypto::ContentKey::Generate("MDSK");
    PlaylistTrack _track;
};

TEST_F(EncryptedSubtitleCheckTest, WithoutTheKeyTheDocumentGoesUncheckedWithAWarning) {
    const Findings findings = Check({}, 200);
    EXPECT_EQ(Errors(findings), 0u) << Listed(findings);
    ASSERT_EQ(findings.Notes().size(), 1u) << Listed(findings);
    EXPECT_EQ(findings.Notes()[0].code, NoteCode::UncheckedEncryptedEssence);
    EXPECT_NE(findings.Notes()[0].message.find(base::UuidText(_key.id)), std::string::npos);
    EXPECT_TRUE(Has(Check(Keys(crypto::ContentKey::Generate("MDSK"))), NoteCode::UncheckedEncryptedEssence))
        << "a key of another id is no key for the file";
}

TEST_F(EncryptedSubtitleCheckTest, WithTheKeyTheSubtitleChecksSeeThePlaintext) {
    const Findings intact = Check(Keys(_key));
    EXPECT_TRUE(intact.Notes().empty()) << Listed(intact);
    // The cue ends at 9 s: after a reel of 200 frames, which only the decrypted document tells.
    const Findings shortReel = Check(Keys(_key), 200);
    EXPECT_TRUE(Has(shortReel, NoteCode::MisplacedSubtitle)) << Listed(shortReel);
    EXPECT_EQ(Errors(shortReel), 1u) << Listed(shortReel);
}

TEST_F(EncryptedSubtitleCheckTest, AnotherKeyIsFoundForTheDocumentAndTheFont) {
    crypto::ContentKey wrong = crypto::ContentKey::Generate("MDSK");
    wrong.id = _key.id;
    const Findings findings = Check(Keys(wrong));
    EXPECT_TRUE(Has(findings, NoteCode::UndecryptableFrame)) << Listed(findings);
    EXPECT_FALSE(Has(findings, NoteCode::UncheckedEncryptedEssence)) << Listed(findings);
}

// A byte changed in the document's ciphertext, or in the font's (the file's last triplet).
struct ChangeCase {
    const char* name;
    bool inFont;
    const char* named;  // what the integrity pack note names
};

class EncryptedSubtitleChangeTest : public EncryptedSubtitleCheckTest,
                                    public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EncryptedSubtitleChangeTest, IsAnIntegrityPackError) {
    const Bytes file = mxf::test::ReadFile(_path);
    std::uint64_t key = mxf::MxfReader(_path.string()).FrameOffset(0);
    if (GetParam().inFont) {
        constexpr std::array<std::uint8_t, 16> kTriplet{0x06, 0x0e, 0x2b, 0x34, 0x02, 0x04, 0x01, 0x01,
                                                        0x0d, 0x01, 0x03, 0x01, 0x02, 0x7e, 0x01, 0x00};
        key = static_cast<std::uint64_t>(std::find_end(file.begin(), file.end(), kTriplet.begin(), kTriplet.end()) -
                                         file.begin());
        ASSERT_LT(key, file.size());
    }
    FlipByte(ValueStart(file, key) + kCiphertextAt + 40);
    const Findings findings = Check(Keys(_key));
    ASSERT_TRUE(Has(findings, NoteCode::MismatchedIntegrityPack)) << Listed(findings);
    for (const VerificationNote& note : findings.Notes()) {
        if (note.code == NoteCode::MismatchedIntegrityPack) {
            EXPECT_NE(note.message.find(GetParam().named), std::string::npos) << note.message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, EncryptedSubtitleChangeTest,
                         ::testing::Values(ChangeCase{"InTheDocument", false, "subtitle document"},
                                           ChangeCase{"InTheFont", true, kFontId}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::verify
