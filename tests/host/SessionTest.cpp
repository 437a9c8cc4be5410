#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "host/ExporterSession.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "host_api/Selectors.h"
#include "host_api/Suites.h"

namespace vantrel::hosting {
namespace {

using host_api::Selector;

// A stand-in plug-in that answers every selector in a recognisable way and remembers what it got.
struct FakePlugin {
    int instance = 0;  // its address is the private data
    std::int32_t lastSelector = -1;
    host_api::StandardParams* standardParams = nullptr;
    host_api::ExporterId exporterId = 0;
    void* privateData = nullptr;
    std::int32_t groupIndex = -1;
    std::string paramId;
    host_api::ExportRecord exportRecord{};
};
FakePlugin gFake;

void WriteText(char16_t* field, const std::u16string& text) {
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

std::int32_t FakeEntryPoint(std::int32_t selector, host_api::StandardParams* standardParams, void* record, void*) {
    gFake.lastSelector = selector;
    gFake.standardParams = standardParams;
    switch (static_cast<Selector>(selector)) {
        case Selector::Startup:
            WriteText(static_cast<host_api::ExporterInfoRecord*>(record)->displayName, u"Fake");
            return 0;
        case Selector::BeginInstance: {
            auto* begin = static_cast<host_api::InstanceRecord*>(record);
            gFake.exporterId = begin->exporterId;
            begin->privateData = &gFake.instance;
            return 0;
        }
        case Selector::EndInstance:
            gFake.privateData = static_cast<host_api::InstanceRecord*>(record)->privateData;
            return 0;
        case Selector::GenerateDefaultParams:
        case Selector::PostProcessParams: {
            const auto* instance = static_cast<host_api::InstanceSelectorRecord*>(record);
            gFake.exporterId = instance->exporterId;
            gFake.privateData = instance->privateData;
            return 0;
        }
        case Selector::ParamChanged: {
            auto* changed = static_cast<host_api::ParamChangedRecord*>(record);
            gFake.groupIndex = changed->groupIndex;
            gFake.paramId = changed->changedParamId;
            changed->rebuildAllParams = gFake.paramId == "Container" ? 1 : 0;
            return 0;
        }
        case Selector::GetParamSummary: {
            auto* summary = static_cast<host_api::ParamSummaryRecord*>(record);
            WriteText(summary->videoSummary, u"video");
            WriteText(summary->bitrateSummary, u"rate");
            return 0;
        }
        case Selector::ParamButton: {
            const auto* button = static_cast<host_api::ParamButtonRecord*>(record);
            gFake.paramId = button->buttonParamId;
            return 29;
        }
        case Selector::Export:
            gFake.exportRecord = *static_cast<host_api::ExportRecord*>(record);
            return 0;
        case Selector::QueryFileExtension:
            WriteText(static_cast<host_api::FileExtensionRecord*>(record)->extension, u"dcp");
            return 0;
        case Selector::QueryOutputSettings: {
            auto* settings = static_cast<host_api::OutputSettingsRecord*>(record);
            if (settings->exportVideo != 0) {
                settings->width = 2048;
            }
            return 0;
        }
        default:
            return -100;
    }
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { gFake = FakePlugin{}; }

    Host _host;
};

TEST_F(SessionTest, PassesThePrivateDataBackUntilTheInstanceEnds) {
    ExporterSession session(FakeEntryPoint, _host, 42);
    EXPECT_EQ(session.Startup().result, 0);
    EXPECT_EQ(gFake.standardParams, _host.Standard());
    EXPECT_EQ(session.PrivateData(), nullptr);
    ASSERT_EQ(session.BeginInstance(), 0);
    EXPECT_EQ(gFake.exporterId, 42U);
    EXPECT_EQ(session.PrivateData(), &gFake.instance);
    EXPECT_TRUE(session.Begun());

    ASSERT_EQ(session.GenerateDefaultParams(), 0);
    EXPECT_EQ(gFake.lastSelector, 3);
    EXPECT_EQ(gFake.privateData, &gFake.instance);
    ASSERT_EQ(session.PostProcessParams(), 0);
    EXPECT_EQ(gFake.lastSelector, 4);

    ASSERT_EQ(session.EndInstance(), 0);
    EXPECT_EQ(gFake.lastSelector, 8);
    EXPECT_EQ(gFake.privateData, &gFake.instance);
    EXPECT_EQ(session.PrivateData(), nullptr);
    EXPECT_FALSE(session.Begun());
}

TEST_F(SessionTest, ReadsTheAnswersOutOfTheRecords) {
    ExporterSession session(FakeEntryPoint, _host);
    EXPECT_EQ(std::u16string(session.Startup().info.displayName), u"Fake");

    const ParamChangedAnswer container = session.ParamChanged("Container", 3);
    EXPECT_EQ(container.result, 0);
    EXPECT_TRUE(container.rebuildAll);
    EXPECT_EQ(gFake.groupIndex, 3);
    EXPECT_FALSE(session.ParamChanged("VideoCodec").rebuildAll);

    const SummaryAnswer summary = session.GetParamSummary();
    EXPECT_EQ(summary.video, u"video");
    EXPECT_EQ(summary.audio, u"");
    EXPECT_EQ(summary.bitrate, u"rate");

    EXPECT_EQ(session.ParamButton("PlayerButton"), 29);
    EXPECT_EQ(gFake.paramId, "PlayerButton");
    EXPECT_EQ(session.QueryFileExtension().extension, u"dcp");
}

TEST_F(SessionTest, OutputSettingsShowWhichFieldsWereWritten) {
    ExporterSession session(FakeEntryPoint, _host);
    const OutputSettingsAnswer video = session.QueryOutputSettings(true, false);
    EXPECT_EQ(video.record.exportVideo, 1);
    EXPECT_EQ(video.record.exportAudio, 0);
    EXPECT_EQ(video.record.width, 2048);
    EXPECT_EQ(video.record.height, -1);
    EXPECT_EQ(video.record.audioChannelType, -1);
    EXPECT_TRUE(std::isnan(video.record.audioSampleRate));
    EXPECT_EQ(session.QueryOutputSettings(false, true).record.width, -1);
}

TEST_F(SessionTest, ExportsTheRangeToTheHostsOutputFile) {
    ExporterSession session(FakeEntryPoint, _host, 5);
    ASSERT_EQ(session.BeginInstance(), 0);
    ASSERT_EQ(session.Export(true, false, 100, 900), 0);
    // Packed fields are copied out before they are compared.
    const host_api::ExportRecord& record = gFake.exportRecord;
    const host_api::ExporterId exporterId = record.exporterId;
    void* const privateData = record.privateData;
    const host_api::HostTime start = record.startTime;
    const host_api::HostTime end = record.endTime;
    const std::uint32_t fileObject = record.fileObject;
    EXPECT_EQ(exporterId, 5U);
    EXPECT_EQ(privateData, &gFake.instance);
    EXPECT_EQ(record.exportVideo, 1);
    EXPECT_EQ(record.exportAudio, 0);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 900);
    EXPECT_EQ(fileObject, OutputFile::kFileObject);
}

TEST_F(SessionTest, SendsAnySelectorAndEndsABegunInstanceWhenDestroyed) {
    {
        ExporterSession session(FakeEntryPoint, _host);
        EXPECT_EQ(session.Select(-1, nullptr), -100);
        EXPECT_EQ(session.Select(15, nullptr), -100);
        ASSERT_EQ(session.BeginInstance(), 0);
    }
    EXPECT_EQ(gFake.lastSelector, 8);
    EXPECT_EQ(gFake.privateData, &gFake.instance);
}

TEST(PluginLibraryTest, NamesThePathAndTheReasonWhenLoadingFails) {
    const std::string missing = "/nonexistent/libnothing.so";
    try {
        PluginLibrary library(missing);
        FAIL() << "loaded " << missing;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
}

TEST(PluginLibraryTest, RefusesALibraryWithoutTheEntryPoint) {
    try {
        PluginLibrary library("libm.so.6");
        FAIL() << "found xSDKExport in libm";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("libm.so.6"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("xSDKExport"), std::string::npos) << error.what();
    }
}

TEST(PluginLibraryTest, DrivesTheBuiltPlugInThroughAnInstance) {
    Host host;
    PluginLibrary library(VANTREL_PLUGIN_PATH);
    ASSERT_NE(library.EntryPoint(), nullptr);
    {
        ExporterSession session(library.EntryPoint(), host);
        const StartupAnswer startup = session.Startup();
        EXPECT_EQ(startup.result, 0);
        EXPECT_EQ(std::u16string(startup.info.displayName), u"Vantrel DCP");
        ASSERT_EQ(session.BeginInstance(), 0);
        ASSERT_EQ(session.GenerateDefaultParams(), 0);
        ASSERT_EQ(session.PostProcessParams(), 0);
        EXPECT_FALSE(host.Params().Params().empty());
        EXPECT_EQ(session.EndInstance(), 0);
    }
    EXPECT_TRUE(host.Suites().AllReleased());
    EXPECT_EQ(host.Suites().Acquisitions(host_api::kMemorySuiteName), 1);
    EXPECT_EQ(host.Memory().OutstandingBlocks(), 0U);
}

}  // namespace
}  // namespace vantrel::hosting
