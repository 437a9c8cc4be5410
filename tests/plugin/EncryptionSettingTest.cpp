// Whether a package is encrypted is the dialog's setting, which any host sets; the environment only says
// where the keys go and who signs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PluginFixture.h"
#include "support/ChildProcess.h"
#include "support/Judges.h"
#include "support/MxfTestSupport.h"
#include "support/TempDirectory.h"

namespace vantrel::plugin::testing {
namespace {

namespace fs = std::filesystem;

std::string PlaylistOf(const fs::path& package) {
    for (const fs::directory_entry& entry : fs::directory_iterator(package)) {
        if (entry.path().filename().string().starts_with("CPL_")) {
            std::ostringstream text;
            text << std::ifstream(entry.path()).rdbuf();
            return text.str();
        }
    }
    return "<no playlist>";
}

class EncryptionSettingTest : public PluginTest {
protected:
    void SetUp() override {
        // A signer of the test's own, never the user's.
        ::setenv("VANTREL_DCP_SIGNER", (_temp / "signer").c_str(), 1);
        ::unsetenv("VANTREL_DCP_DKDM");
        ::unsetenv("VANTREL_DCP_KEYS");
        BuildParams();
        _host.Output().SetPath(Package().u16string());
    }

    void TearDown() override { ::unsetenv("VANTREL_DCP_SIGNER"); }

    fs::path Package() const { return _temp / "Feature"; }
    fs::path Dkdm() const { return _temp / "DKDM_Feature.xml"; }

    void Choose(const char* id, std::int32_t value) {
        _host.Params().SetInt(id, value);
        ASSERT_EQ(_session.ParamChanged(id).result, 0);
    }

    // One second of sound, which is all an encrypted package needs to show its keys.
    host_api::HostResult ExportSound() { return _session.Export(false, true, 0, _host.Clock().TicksPerSecond()); }

    testsupport::TempDirectory _temp;
};

// Any host that turns the setting on gets the package encrypted and signed, its keys in the DKDM beside it.
TEST_F(EncryptionSettingTest, TheSettingEncrypts) {
    Choose("Standard", 1);
    Choose("Encrypt", 1);
    ASSERT_EQ(ExportSound(), 0);
    EXPECT_TRUE(fs::exists(Dkdm()));
    const std::string playlist = PlaylistOf(Package());
    EXPECT_NE(playlist.find("<KeyId>urn:uuid:"), std::string::npos) << playlist;
    EXPECT_NE(playlist.find("SignatureValue"), std::string::npos) << playlist;

    // asdcplib reads the sound track file as encrypted with the key the playlist names.
    fs::path sound;
    for (const fs::directory_entry& entry : fs::directory_iterator(Package())) {
        if (entry.path().filename().string().ends_with("_audio.mxf")) {
            sound = entry.path();
        }
    }
    ASSERT_FALSE(sound.empty());
    const testsupport::ProcessResult info = testsupport::RunJudge("asdcp-info", {"-i", sound.string()});
    if (info.status == testsupport::kJudgeNotBuilt) {
        GTEST_SKIP() << "asdcp-info is not built in the shared folder's judges (run its setup)";
    }
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    EXPECT_NE(info.out.find("EncryptedEssence: Yes"), std::string::npos) << info.out;
    const std::size_t id = info.out.find("CryptographicKeyID: ");
    ASSERT_NE(id, std::string::npos) << info.out;
    EXPECT_NE(playlist.find("<KeyId>urn:uuid:" + info.out.substr(id + 20, 36) + "</KeyId>"), std::string::npos)
        << playlist;
}

struct Refusal {
    const char* name;
    std::int32_t standard;
    std::int32_t encrypt;
    const char* said;
};

class EncryptionRefusalTest : public EncryptionSettingTest, public ::testing::WithParamInterface<Refusal> {};

// Set by a host that does not follow the dialog's lists: refused before anything is written, naming the setting.
TEST_P(EncryptionRefusalTest, NamesTheSettingAndWritesNothing) {
    _host.Params().SetInt("Standard", GetParam().standard);
    _host.Params().SetInt("Encrypt", GetParam().encrypt);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExportSound(), host_api::kResultExportFailed);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("Vantrel DCP: export failed: ") + GetParam().said + "\n");
    EXPECT_FALSE(fs::exists(Package()));
    EXPECT_FALSE(fs::exists(_temp / "signer"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EncryptionRefusalTest,
    ::testing::Values(Refusal{"Interop", 0, 1, "Encrypt: only SMPTE packages are encrypted: choose the SMPTE standard"},
                      Refusal{"NeitherOnNorOff", 1, 2, "Encrypt holds 2, neither 0 (clear) nor 1 (encrypted)"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::plugin::testing
