#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Recorders.h"
#include "export/ExportJob.h"
#include "export/ExporterInstance.h"
#include "host/Host.h"

namespace vantrel::testing {

// A scripted host with the export settings a 2 s Flat 24 fps stereo export would have, an
// exporter instance holding its suites, and recording encoder, writers and packaging.
class ExportFixture : public ::testing::Test {
public:
    static constexpr host_api::ExporterId kExporter = 7;

    void SetUp() override {
        _host.reset();
        _host = std::make_unique<hosting::Host>();
        _dir = std::filesystem::temp_directory_path() /
               ("vantrel-export-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        DefineParams();
        SetSettings(1998, 1080, 24, host_api::kChannelTypeStereo);
        _host->Output().SetPath((_dir / "Trailer 2.dcp").u16string());
        AcquireSuites();
    }
    void TearDown() override {
        ReleaseSuites();
        std::filesystem::remove_all(_dir);
    }

    host_api::HostTime T() { return _host->Clock().TicksPerSecond(); }
    host_api::HostTime F() { return T() / _fps; }

    // The parameters the export reads, as the plug-in would have added them.
    void DefineParams() {
        std::int32_t group = 0;
        ASSERT_EQ(_host->Params().AddMultiGroup(group), host_api::kResultOk);
        const std::pair<const char*, host_api::ParamType> params[] = {
            {"YMOXVideoWidth", host_api::ParamType::Integer},
            {"YMOXVideoHeight", host_api::ParamType::Integer},
            {"YMOXVideoAspect", host_api::ParamType::Pair},
            {"YMOXVideoFPS", host_api::ParamType::FrameDuration},
            {"YMOXAudioRatePerSecond", host_api::ParamType::Floating},
            {"YMOXAudioNumChannels", host_api::ParamType::Integer},
        };
        for (const auto& [id, type] : params) {
            host_api::ParamRecord record{};
            record.structVersion = 1;
            std::snprintf(record.identifier, sizeof record.identifier, "%s", id);
            record.type = type;
            record.values.structVersion = 1;
            ASSERT_EQ(_host->Params().AddParam(group, hosting::ParamStore::kRootGroupId, record), host_api::kResultOk)
                << id;
        }
    }

    // The parameters of what a package is, as the plug-in declares them (integers, the text ones with no private
    // data), at their defaults: a parameter set with them at their defaults and one without them read alike.
    void DefinePackageParams() {
        for (const char* id : {"Standard", "ContentKind", "NamingConvention", "AudioLanguage", "ReelMarkers",
                               "NamingTerritory", "NamingRating", "NamingStudio", "NamingFacility"}) {
            host_api::ParamRecord record{};
            record.structVersion = 1;
            std::snprintf(record.identifier, sizeof record.identifier, "%s", id);
            record.type = host_api::ParamType::Integer;
            record.values.structVersion = 1;
            ASSERT_EQ(_host->Params().AddParam(0, hosting::ParamStore::kRootGroupId, record), host_api::kResultOk)
                << id;
        }
    }

    void SetSettings(std::int32_t width, std::int32_t height, std::int32_t fps, std::int32_t channelType) {
        _fps = fps;
        auto& params = _host->Params();
        params.SetInt("YMOXVideoWidth", width);
        params.SetInt("YMOXVideoHeight", height);
        params.SetPair("YMOXVideoAspect", 1, 1);
        params.SetTicks("YMOXVideoFPS", T() / fps);
        params.SetDouble("YMOXAudioRatePerSecond", 48000.0);
        params.SetInt("YMOXAudioNumChannels", channelType);
    }

    void AcquireSuites() {
        _instance = exportjob::ExporterInstance{};
        auto acquire = [this](const char* name, std::int32_t version, auto& member) {
            const void* table = nullptr;
            if (_host->Suites().Acquire(name, version, &table) == host_api::kResultOk) {
                member = static_cast<std::remove_reference_t<decltype(member)>>(table);
            }
        };
        acquire(host_api::kMemorySuiteName, host_api::kMemorySuiteVersion, _instance.memorySuite);
        acquire(host_api::kExportParamSuiteName, host_api::kExportParamSuiteVersion, _instance.exportParamSuite);
        acquire(host_api::kExportProgressSuiteName, host_api::kExportProgressSuiteVersion,
                _instance.exportProgressSuite);
        acquire(host_api::kExportFileSuiteName, host_api::kExportFileSuiteVersion, _instance.exportFileSuite);
        acquire(host_api::kPixelBufferSuiteName, host_api::kPixelBufferSuiteVersion, _instance.pixelBufferSuite);
        acquire(host_api::kSequenceAudioSuiteName, host_api::kSequenceAudioSuiteVersion, _instance.sequenceAudioSuite);
        acquire(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion, _instance.audioSuite);
        acquire(host_api::kSequenceRenderSuiteName, host_api::kSequenceRenderSuiteVersion,
                _instance.sequenceRenderSuite);
        acquire(host_api::kTimeSuiteName, host_api::kTimeSuiteVersion, _instance.timeSuite);
    }
    void ReleaseSuites() {
        auto release = [this](const char* name, std::int32_t version, const void* member) {
            if (member != nullptr) {
                (void)_host->Suites().Release(name, version);
            }
        };
        release(host_api::kMemorySuiteName, host_api::kMemorySuiteVersion, _instance.memorySuite);
        release(host_api::kExportParamSuiteName, host_api::kExportParamSuiteVersion, _instance.exportParamSuite);
        release(host_api::kExportProgressSuiteName, host_api::kExportProgressSuiteVersion,
                _instance.exportProgressSuite);
        release(host_api::kExportFileSuiteName, host_api::kExportFileSuiteVersion, _instance.exportFileSuite);
        release(host_api::kPixelBufferSuiteName, host_api::kPixelBufferSuiteVersion, _instance.pixelBufferSuite);
        release(host_api::kSequenceAudioSuiteName, host_api::kSequenceAudioSuiteVersion, _instance.sequenceAudioSuite);
        release(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion, _instance.audioSuite);
        release(host_api::kSequenceRenderSuiteName, host_api::kSequenceRenderSuiteVersion,
                _instance.sequenceRenderSuite);
        release(host_api::kTimeSuiteName, host_api::kTimeSuiteVersion, _instance.timeSuite);
        _instance = exportjob::ExporterInstance{};
    }

    host_api::ExportRecord Record(bool video, bool audio, host_api::HostTime start, host_api::HostTime end) {
        host_api::ExportRecord record{};
        record.exporterId = kExporter;
        record.privateData = &_instance;
        record.exportVideo = video ? 1 : 0;
        record.exportAudio = audio ? 1 : 0;
        record.startTime = start;
        record.endTime = end;
        record.fileObject = hosting::OutputFile::kFileObject;
        return record;
    }

    host_api::HostResult Export(bool video, bool audio, host_api::HostTime start, host_api::HostTime end) {
        host_api::ExportRecord record = Record(video, audio, start, end);
        return exportjob::RunExport(_host->Standard(), &record, _components);
    }

    std::unique_ptr<hosting::Host> _host;
    exportjob::ExporterInstance _instance{};
    Recording _recording;
    exportjob::ExportComponents _components = RecordingComponents(_recording);
    std::filesystem::path _dir;
    std::int32_t _fps = 24;
};

}  // namespace vantrel::testing
