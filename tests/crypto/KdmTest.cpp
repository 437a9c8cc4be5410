// SPDX-License-Identifier: MIT
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "crypto/CryptoError.h"
#include "crypto/CryptoTestSupport.h"
#include "crypto/Kdm.h"
#include "support/MxfTestSupport.h"

namespace vantrel::crypto::test {
namespace {

using namespace std::chrono_literals;

// A cinema's server: a chain of its own, whose leaf is the target.
const SignerChain& Cinema() {
    static const SignerChain cinema = SignerChain::Create("Cinema", std::chrono::system_clock::now());
    return cinema;
}

KdmRequest Request() {
    KdmContent content;
    content.compositionId = RandomUuid();
    content.contentTitle = "Feature_FTR_F_EN-XX_51_2K_20270101_VT_SMPTE_OV";
    content.notValidBefore = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + 1h;
    content.notValidAfter = content.notValidBefore + 24h * 7;
    content.keys = {ContentKey::Generate("MDIK"), ContentKey::Generate("MDAK")};
    return KdmRequest{content, Cinema().Leaf()};
}

std::string Xsd(const char* name) {
    const auto shared = mxf::test::ReferenceDirectory();
    return shared ? (shared->parent_path().parent_path() / "xsd" / name).string() : std::string();
}

TEST(KdmTest, IssuedMessageValidatesAndOpensWithTheTargetsKey) {
    const KdmRequest request = Request();
    const std::string message = IssueKdm(request, TestSigner());
    TempDirectory temp;
    WriteText(temp / "kdm.xml", message);
    const std::string xsd = Xsd("SMPTE-430-1-2006-KDM.xsd");
    if (!xsd.empty()) {
        ASSERT_TRUE(std::filesystem::exists(xsd)) << xsd;
        const ProcessResult valid = RunProgram({"xmllint", "--nonet", "--noout", "--schema", xsd, temp.File("kdm.xml")},
                                               {"XML_CATALOG_FILES=" + Xsd("catalog.xml")});
        EXPECT_EQ(valid.status, 0) << valid.err;
        EXPECT_NE(valid.err.find("validates"), std::string::npos) << valid.err;
    }
    EXPECT_NE(message.find("<CertificateThumbprint>2jmj7l5rSw0yVb/vlWAYkK/YBwk=</CertificateThumbprint>"),
              std::string::npos);
    EXPECT_EQ(message.find("ContentAuthenticator"), std::string::npos);

    const OpenedKdm opened = OpenKdm(message, Cinema().LeafKey(), std::chrono::system_clock::now());
    EXPECT_TRUE(opened.signature.present);
    EXPECT_TRUE(opened.signature.problems.empty()) << opened.signature.problems.front();
    EXPECT_EQ(opened.content.compositionId, request.content.compositionId);
    EXPECT_EQ(opened.content.notValidBefore, request.content.notValidBefore);
    EXPECT_EQ(opened.content.notValidAfter, request.content.notValidAfter);
    ASSERT_EQ(opened.content.keys.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(opened.content.keys[i].id, request.content.keys[i].id);
        EXPECT_EQ(opened.content.keys[i].type, request.content.keys[i].type);
        EXPECT_EQ(opened.content.keys[i].key, request.content.keys[i].key);
    }
    EXPECT_EQ(opened.recipientSubject, Cinema().Leaf().SubjectName());
}

// openssl opens a key block on its own: 138 bytes of ST 430-1's layout, the key at the end.
TEST(KdmTest, KeyBlocksAreRsaOaepOfTheStructureOpensslReads) {
    const KdmRequest request = Request();
    const std::string message = IssueKdm(request, TestSigner());
    const std::size_t from = message.find("<enc:CipherValue>") + 17;
    const std::string cipher = message.substr(from, message.find("</enc:CipherValue>") - from);
    TempDirectory temp;
    WriteText(temp / "block.b64", cipher + "\n");
    Cinema().Save(temp / "cinema");
    const ProcessResult block = RunProgram({"base64", "-d", temp.File("block.b64")});
    ASSERT_EQ(block.status, 0) << block.err;
    WriteText(temp / "block", block.out);
    const ProcessResult opened =
        RunProgram({"openssl", "pkeyutl", "-decrypt", "-pkeyopt", "rsa_padding_mode:oaep", "-inkey",
                    temp.File("cinema/leaf.key"), "-in", temp.File("block"), "-out", temp.File("plain")});
    ASSERT_EQ(opened.status, 0) << opened.err;
    const std::string plain = XxdHex(temp / "plain");
    ASSERT_EQ(plain.size(), 2u * 138);
    EXPECT_EQ(plain.substr(0, 32), "f1dc124460169a0e85bc300642f866ab");
    std::string key;
    for (std::uint8_t byte : request.content.keys[0].key) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key += hex;
    }
    EXPECT_EQ(plain.substr(2 * 122), key);
    EXPECT_EQ(plain.substr(2 * 52, 8), "4d44494b");  // MDIK
}

TEST(KdmTest, FormulationsNameTheDevicesAndTheAuthenticator) {
    KdmRequest request = Request();
    request.contentAuthenticator = TestSigner().Leaf().Thumbprint();
    request.formulation = KdmFormulation::DciSpecific;
    const std::string specific = IssueKdm(request, TestSigner());
    EXPECT_NE(specific.find("<CertificateThumbprint>" + Base64(Cinema().Leaf().Thumbprint())), std::string::npos);
    EXPECT_NE(specific.find("<ContentAuthenticator>" + Base64(TestSigner().Leaf().Thumbprint())), std::string::npos);
    request.formulation = KdmFormulation::DciAny;
    EXPECT_NE(IssueKdm(request, TestSigner()).find("2jmj7l5rSw0yVb/vlWAYkK/YBwk="), std::string::npos);
}

TEST(KdmTest, RefusalsSayWhy) {
    struct Case {
        const char* label;
        std::function<void(KdmRequest&)> change;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"beyond the target", [](KdmRequest& r) { r.content.notValidAfter += 24h * 365 * 11; },
         "outside the target certificate's validity"},
        {"before the target", [](KdmRequest& r) { r.content.notValidBefore -= 24h * 3; },
         "outside the target certificate's validity"},
        {"reversed", [](KdmRequest& r) { std::swap(r.content.notValidBefore, r.content.notValidAfter); },
         "before it starts"},
        {"authority", [](KdmRequest& r) { r.recipient = Cinema().Certificates()[1]; }, "is a certificate authority"},
        {"dci unsigned", [](KdmRequest& r) { r.formulation = KdmFormulation::DciAny; },
         "dci-any needs the playlist to be signed"},
        {"no keys", [](KdmRequest& r) { r.content.keys.clear(); }, "no content keys"},
    };
    for (const Case& c : cases) {
        KdmRequest request = Request();
        c.change(request);
        try {
            IssueKdm(request, TestSigner());
            ADD_FAILURE() << c.label << ": issued";
        } catch (const CryptoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.label << ": " << error.what();
        }
    }
}

TEST(KdmTest, AnotherKeyOrAChangedMessageIsFound) {
    const std::string message = IssueKdm(Request(), TestSigner());
    EXPECT_THROW(OpenKdm(message, TestSigner().LeafKey(), std::chrono::system_clock::now()), CryptoError);
    std::string changed = message;
    changed.replace(changed.find("<ContentTitleText>") + 18, 7, "Trailer");
    const OpenedKdm opened = OpenKdm(changed, Cinema().LeafKey(), std::chrono::system_clock::now());
    ASSERT_FALSE(opened.signature.problems.empty());
    EXPECT_NE(opened.signature.problems.front().find("#ID_AuthenticatedPublic"), std::string::npos);
    EXPECT_THROW(OpenKdm("<CompositionPlaylist/>", Cinema().LeafKey(), std::chrono::system_clock::now()), CryptoError);
}

}  // namespace
}  // namespace vantrel::crypto::test
