// SPDX-License-Identifier: MIT
#include <map>

#include <gtest/gtest.h>

#include "crypto/CryptoError.h"
#include "crypto/CryptoTestSupport.h"
#include "crypto/SignerStore.h"

namespace vantrel::crypto::test {
namespace {

// Base64 of the SHA-1 of the certificate's public key in its PKCS #1 DER form, each step by openssl.
std::string Thumbprint(const std::string& certificate, const TempDirectory& temp) {
    const ProcessResult key = RunProgram({"openssl", "x509", "-noout", "-pubkey", "-in", certificate});
    EXPECT_EQ(key.status, 0) << key.err;
    WriteText(temp / "public.pem", key.out);
    const ProcessResult der = RunProgram({"openssl", "rsa", "-pubin", "-in", temp.File("public.pem"),
                                          "-RSAPublicKey_out", "-outform", "DER", "-out", temp.File("public.der")});
    EXPECT_EQ(der.status, 0) << der.err;
    const ProcessResult digest =
        RunProgram({"openssl", "dgst", "-sha1", "-binary", "-out", temp.File("public.sha1"), temp.File("public.der")});
    EXPECT_EQ(digest.status, 0) << digest.err;
    const ProcessResult encoded = RunProgram({"base64", temp.File("public.sha1")});
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    return encoded.out;
}

TEST(SignerChainTest, SavedChainVerifiesWithOpensslAndKeepsKeysPrivate) {
    TempDirectory temp;
    const std::filesystem::path directory = temp / "signer";
    TestSigner().Save(directory);

    EXPECT_EQ(Mode(directory), 0700u);
    for (const char* key : {"root.key", "intermediate.key", "leaf.key"}) {
        EXPECT_EQ(Mode(directory / key), 0600u) << key;
    }
    const ProcessResult verified = RunProgram(
        {"openssl", "verify", "-x509_strict", "-purpose", "any", "-CAfile", (directory / "root.pem").string(),
         "-untrusted", (directory / "intermediate.pem").string(), (directory / "leaf.pem").string()});
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;

    const SignerChain loaded = SignerChain::Load(directory);
    EXPECT_EQ(loaded.Leaf().Der(), TestSigner().Leaf().Der());
    EXPECT_TRUE(loaded.Leaf().Holds(loaded.LeafKey()));
    EXPECT_THROW(TestSigner().Save(directory), CryptoError);
}

// What ST 430-2 asks of each certificate, read back by openssl.
TEST(SignerChainTest, CertificatesCarryRolesConstraintsAndKeyThumbprints) {
    TempDirectory temp;
    TestSigner().Save(temp.Path());
    struct Expected {
        const char* file;
        const char* commonName;
        const char* constraints;
        const char* usage;
    };
    for (const Expected& expected :
         {Expected{"root.pem", ".Vantrel Tests root", "CA:TRUE, pathlen:3", "Certificate Sign, CRL Sign"},
          Expected{"intermediate.pem", ".Vantrel Tests intermediate", "CA:TRUE, pathlen:2",
                   "Certificate Sign, CRL Sign"},
          Expected{"leaf.pem", "CS.Vantrel Tests signer", "CA:FALSE", "Digital Signature, Key Encipherment"}}) {
        const std::string file = temp.File(expected.file);
        const ProcessResult text =
            RunProgram({"openssl", "x509", "-noout", "-text", "-nameopt", "multiline", "-in", file});
        EXPECT_NE(text.out.find("Signature Algorithm: sha256WithRSAEncryption"), std::string::npos);
        EXPECT_NE(text.out.find("Public-Key: (2048 bit)"), std::string::npos);
        EXPECT_NE(text.out.find("Exponent: 65537"), std::string::npos);
        EXPECT_NE(text.out.find(std::string("commonName                = ") + expected.commonName), std::string::npos)
            << text.out;
        EXPECT_NE(text.out.find(expected.constraints), std::string::npos) << expected.file;
        EXPECT_NE(text.out.find(expected.usage), std::string::npos) << expected.file;
        EXPECT_NE(text.out.find("X509v3 Authority Key Identifier"), std::string::npos);
        const std::string thumbprint = Thumbprint(file, temp);
        EXPECT_NE(text.out.find("dnQualifier               = " + thumbprint.substr(0, 28)), std::string::npos)
            << text.out;
    }
    const std::vector<Certificate>& chain = TestSigner().Certificates();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        EXPECT_GE(chain[i].NotBefore(), chain[i - 1].NotBefore());
        EXPECT_LT(chain[i].NotAfter(), chain[i - 1].NotAfter());
    }
}

TEST(SignerChainTest, LoadRefusesAKeyOfAnotherChain) {
    TempDirectory temp;
    TestSigner().Save(temp / "ours");
    SignerChain::Create("Another", std::chrono::system_clock::now()).Save(temp / "theirs");
    std::filesystem::copy_file(temp / "theirs" / "leaf.key", temp / "ours" / "leaf.key",
                               std::filesystem::copy_options::overwrite_existing);
    try {
        SignerChain::Load(temp / "ours");
        FAIL() << "a foreign key was taken";
    } catch (const CryptoError& error) {
        EXPECT_NE(std::string(error.what()).find("leaf.key is not the key of leaf.pem"), std::string::npos);
    }
    std::filesystem::copy_file(temp / "theirs" / "intermediate.pem", temp / "ours" / "intermediate.pem",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_THROW(SignerChain::Load(temp / "ours"), CryptoError);
}

TEST(SignerStoreTest, DefaultDirectoryFollowsTheConfigurationBaseDirectory) {
    const auto environment = [](std::map<std::string, std::string> values) {
        return [values](const char* name) -> const char* {
            const auto found = values.find(name);
            return found == values.end() ? nullptr : found->second.c_str();
        };
    };
    EXPECT_EQ(DefaultSignerDirectory(environment({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}})),
              "/cfg/vantrel-dcp/signer");
    EXPECT_EQ(DefaultSignerDirectory(environment({{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}})),
              "/home/u/.config/vantrel-dcp/signer");
    EXPECT_THROW(DefaultSignerDirectory(environment({})), CryptoError);
}

TEST(SignerStoreTest, OpenSignerMakesOneOnFirstUseOnly) {
    TempDirectory temp;
    bool created = false;
    const SignerChain first = OpenSigner(temp / "signer", &created);
    EXPECT_TRUE(created);
    const SignerChain second = OpenSigner(temp / "signer", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(first.Leaf().Der(), second.Leaf().Der());
}

}  // namespace
}  // namespace vantrel::crypto::test
