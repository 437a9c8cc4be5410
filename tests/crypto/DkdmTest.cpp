// SPDX-License-Identifier: MIT
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/CryptoError.h"
#include "crypto/CryptoTestSupport.h"
#include "crypto/Dkdm.h"

namespace vantrel::crypto::test {
namespace {

KdmContent NewContent() {
    KdmContent content;
    content.compositionId = RandomUuid();
    content.contentTitle = "Feature";
    content.keys = {ContentKey::Generate("MDIK"), ContentKey::Generate("MDAK")};
    return content;
}

std::vector<std::filesystem::path> Entries(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        entries.push_back(entry.path().filename());
    }
    return entries;
}

// Parts of a farm starting at once: exactly one puts its keys in place, whole, and every one reads those.
TEST(DkdmTest, OfWritersAtOnceExactlyOnePutsItsKeysInPlace) {
    const TempDirectory directory;
    const std::filesystem::path path = directory / "DKDM_Farm.xml";
    std::vector<KdmContent> contents(6);
    std::generate(contents.begin(), contents.end(), NewContent);
    std::atomic<int> placed = 0;
    std::vector<std::thread> writers;
    for (const KdmContent& content : contents) {
        writers.emplace_back([&, content] { placed += WriteDkdmOnce(content, TestSigner(), path) ? 1 : 0; });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Entries(directory.Path()), std::vector<std::filesystem::path>{"DKDM_Farm.xml"}) << "no aside is left";
    const KdmContent read = ReadDkdm(path, TestSigner());
    const auto winner = std::find_if(contents.begin(), contents.end(), [&read](const KdmContent& content) {
        return content.compositionId == read.compositionId;
    });
    ASSERT_NE(winner, contents.end());
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[0].key, winner->keys[0].key);
    EXPECT_EQ(read.keys[1].key, winner->keys[1].key);
    EXPECT_FALSE(WriteDkdmOnce(NewContent(), TestSigner(), path));
}

TEST(DkdmTest, ReplacedWholeAndOpenedOnlyByItsSigner) {
    const TempDirectory directory;
    const std::filesystem::path path = directory / "DKDM_Feature.xml";
    WriteDkdm(NewContent(), TestSigner(), path);
    const KdmContent second = NewContent();
    ReplaceDkdm(second, TestSigner(), path);
    EXPECT_EQ(ReadDkdm(path, TestSigner()).compositionId, second.compositionId);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Entries(directory.Path()).size(), 1u);

    const SignerChain other = SignerChain::Create("Other", std::chrono::system_clock::now());
    try {
        ReadDkdm(path, other);
        ADD_FAILURE() << "opened with another signer's key";
    } catch (const CryptoError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot open the DKDM " + path.string() + " with the signer's key"),
                  std::string::npos)
            << error.what();
    }
    std::string text = ReadText(path);
    const std::size_t title = text.find("<ContentTitleText>") + 18;
    text[title] = text[title] == 'X' ? 'Y' : 'X';
    WriteText(path, text);
    EXPECT_THROW(ReadDkdm(path, TestSigner()), CryptoError);
}

}  // namespace
}  // namespace vantrel::crypto::test
