#include "plugin/WebPageButton.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PluginFixture.h"
#include "export/ExporterInstance.h"
#include "plugin/WebPageOpener.h"

namespace vantrel::plugin::testing {
namespace {

class FakeOpener : public WebPageOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

class WebPageButtonTest : public PluginTest {
protected:
    host_api::HostResult Press() {
        host_api::ParamButtonRecord record;
        std::memset(&record, 0, sizeof record);
        record.exporterId = _session.ExporterId();
        record.privateData = _session.PrivateData();
        std::strcpy(record.buttonParamId, "PlayerButton");
        return PressWebPageButton(*static_cast<const exportjob::ExporterInstance*>(_session.PrivateData()), record,
                                  _opener);
    }

    FakeOpener _opener;
};

TEST_F(WebPageButtonTest, OpensThePageAndGivesThePrivateDataBack) {
    BuildParams();
    _host.Params().SetPrivateDataBytes("PlayerButton", Bytes({1, 2, 3, 4}));
    EXPECT_EQ(Press(), host_api::kResultButtonCancel);
    EXPECT_EQ(_opener.opened, std::vector<std::string>{kWebsiteAddress});
    EXPECT_EQ(_host.Params().Param("PlayerButton").privateData, Bytes({1, 2, 3, 4}));
}

TEST_F(WebPageButtonTest, NoPrivateDataBecomesFourZeroBytes) {
    BuildParams();
    _host.Params().SetPrivateDataBytes("PlayerButton", {});
    EXPECT_EQ(Press(), host_api::kResultButtonCancel);
    EXPECT_EQ(_host.Params().Param("PlayerButton").privateData, Bytes({0, 0, 0, 0}));
}

TEST_F(WebPageButtonTest, PrivateDataOfAnotherSizeIsKeptWhole) {
    BuildParams();
    const std::vector<std::byte> twelve = Bytes({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 255, 128});
    _host.Params().SetPrivateDataBytes("PlayerButton", twelve);
    EXPECT_EQ(Press(), host_api::kResultButtonCancel);
    EXPECT_EQ(_host.Params().Param("PlayerButton").privateData, twelve);
}

TEST_F(WebPageButtonTest, WithoutTheParameterSuiteThePageStillOpens) {
    _host.Suites().Withhold("Tessaline Export Param Suite");
    ASSERT_EQ(_session.BeginInstance(), 0);
    EXPECT_EQ(Press(), host_api::kResultButtonCancel);
    EXPECT_EQ(_opener.opened.size(), 1u);
}

// Puts a stand-in `xdg-open` first on PATH: it waits a moment, then writes its argument count and
// arguments, one a line, to "opened" beside itself.
class SystemOpenerTest : public PluginTest {
protected:
    void SetUp() override {
        _directory =
            std::filesystem::temp_directory_path() / ("vantrel-opener-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_directory);
        std::filesystem::create_directories(_directory);
        const std::filesystem::path script = _directory / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nsleep 0.5\ncd \"$(dirname \"$0\")\"\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > opened.tmp && mv opened.tmp opened\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        _savedPath = path != nullptr ? path : "";
        ::setenv("PATH", (_directory.string() + ":" + _savedPath).c_str(), 1);
    }

    void TearDown() override {
        ::setenv("PATH", _savedPath.c_str(), 1);
        std::filesystem::remove_all(_directory);
    }

    // What the stand-in was given, once it has written it.
    std::string Opened() const {
        const std::filesystem::path opened = _directory / "opened";
        for (int attempt = 0; attempt < 100 && !std::filesystem::exists(opened); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::ostringstream text;
        text << std::ifstream(opened).rdbuf();
        return text.str();
    }

    std::filesystem::path _directory;
    std::string _savedPath;
};

TEST_F(SystemOpenerTest, TheButtonSelectorOpensTheWebsite) {
    BuildParams();
    EXPECT_EQ(_session.ParamButton("PlayerButton"), host_api::kResultButtonCancel);
    EXPECT_EQ(Opened(), "1\n" + std::string(kWebsiteAddress) + "\n");
}

TEST_F(SystemOpenerTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
    SystemWebPageOpener opener;
    const auto start = std::chrono::steady_clock::now();
    opener.Open("https://example.test/a b;touch injected");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(400)) << "the launcher was waited for";
    // The middle process is reaped and the launcher is not our child.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(Opened(), "1\nhttps://example.test/a b;touch injected\n");
    // A shell would have run the second command where the test runs.
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

TEST_F(SystemOpenerTest, AMissingLauncherIsNotReported) {
    ::setenv("PATH", "/nonexistent", 1);
    SystemWebPageOpener opener;
    EXPECT_NO_THROW(opener.Open("https://example.test/"));
}

}  // namespace
}  // namespace vantrel::plugin::testing
