// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "crypto/CryptoTestSupport.h"
#include "crypto/XmlSignature.h"

namespace vantrel::crypto::test {
namespace {

constexpr const char* kPackingList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<PackingList xmlns=\"http://www.smpte-ra.org/schemas/429-8/2007/PKL\">\n"
    "  <Id>urn:uuid:11111111-2222-4333-8444-555555555555</Id>\n"
    "  <AnnotationText>Caf\xc3\xa9</AnnotationText>\n"
    "  <AssetList/>\n"
    "</PackingList>\n";

std::string Signed() { return SignDocument(kPackingList, TestSigner(), SignatureForm::Enveloped); }

// xmlsec1's own program checks the signature with the chain as its trust.
TEST(XmlSignatureTest, EnvelopedSignatureVerifiesWithXmlsecAndNamesTheLeaf) {
    TempDirectory temp;
    const std::string document = Signed();
    WriteText(temp / "pkl.xml", document);
    TestSigner().Save(temp / "signer");
    const ProcessResult verified =
        RunProgram({"xmlsec1", "--verify", "--enabled-reference-uris", "empty", "--trusted-pem",
                    temp.File("signer/root.pem"), "--untrusted-pem", temp.File("signer/intermediate.pem"),
                    "--pubkey-cert-pem", temp.File("signer/leaf.pem"), temp.File("pkl.xml")});
    EXPECT_EQ(verified.status, 0) << verified.err;

    EXPECT_NE(document.find("<Signer>\n    <dsig:X509Data>"), std::string::npos) << document;
    EXPECT_NE(document.find("<dsig:X509SubjectName>" + TestSigner().Leaf().SubjectName()), std::string::npos);
    EXPECT_NE(document.find("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"), std::string::npos);
    EXPECT_NE(document.find("<AnnotationText>Caf\xc3\xa9</AnnotationText>"), std::string::npos);
    EXPECT_LT(document.find("</dsig:SignedInfo>"), document.find("<dsig:KeyInfo>"));
    // Leaf first.
    EXPECT_LT(document.find(Base64(TestSigner().Leaf().Der())),
              document.find(Base64(TestSigner().Certificates()[0].Der())));

    const SignatureCheck check = CheckSignature(document, std::chrono::system_clock::now());
    EXPECT_TRUE(check.present);
    EXPECT_TRUE(check.problems.empty()) << check.problems.front();
    ASSERT_EQ(check.chain.size(), 3u);
    EXPECT_EQ(check.chain.back().Der(), TestSigner().Leaf().Der());
}

TEST(XmlSignatureTest, ChangesAndExpiryAreFound) {
    const std::string document = Signed();
    const auto now = std::chrono::system_clock::now();
    const auto problemsOf = [&](const std::string& text, std::chrono::system_clock::time_point at) {
        std::string joined;
        const SignatureCheck check = CheckSignature(text, at);
        for (const std::string& problem : check.problems) {
            joined += problem + "\n";
        }
        for (const std::string& expired : check.expired) {
            joined += "expired: " + expired + "\n";
        }
        return joined;
    };
    std::string changed = document;
    changed.replace(changed.find("555555555555"), 1, "6");
    EXPECT_NE(problemsOf(changed, now).find("does not match its content"), std::string::npos);

    std::string value = document;
    const std::size_t at = value.find("<dsig:SignatureValue>") + 30;
    value[at] = value[at] == 'A' ? 'B' : 'A';
    EXPECT_NE(problemsOf(value, now).find("signature value does not verify"), std::string::npos);

    EXPECT_NE(problemsOf(document, now + std::chrono::hours(24 * 365 * 11)).find("expired: certificate"),
              std::string::npos);
    EXPECT_FALSE(CheckSignature(kPackingList, now).present);
}

TEST(XmlSignatureTest, ASignatureByAnotherKeyDoesNotVerify) {
    std::string document = Signed();
    const SignerChain other = SignerChain::Create("Other", std::chrono::system_clock::now());
    const std::string otherDocument = SignDocument(kPackingList, other, SignatureForm::Enveloped);
    // Our signature value with their certificates.
    const auto keyInfo = [](const std::string& text) {
        const std::size_t from = text.find("<dsig:KeyInfo>");
        return text.substr(from, text.find("</dsig:KeyInfo>") - from);
    };
    const std::string theirs = keyInfo(otherDocument);
    document.replace(document.find("<dsig:KeyInfo>"), keyInfo(document).size(), theirs);
    const SignatureCheck check = CheckSignature(document, std::chrono::system_clock::now());
    ASSERT_FALSE(check.problems.empty());
}

}  // namespace
}  // namespace vantrel::crypto::test
