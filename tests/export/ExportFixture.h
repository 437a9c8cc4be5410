#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Recorders.h"
#include "export/ExportJob.h"
#include "host/Host.h"
#include "plugin/ExporterInstance.h"

namespace vantrel::testing {

// A scripted host with the export settings a 2 s Flat 24 fps stereo export would have, an
// exporter instance holding its suites, and recording encoder, writers and packaging.
class ExportFixture : public ::testing::Test {
public:
    static constexpr host::ExporterId kExporter = 7;

    void SetUp() override {
        _host.reset();
        _host = std::make_unique<hosting::Host>();
        _dir = std::filesystem::temp_directory_path() /
               ("vantrel-export-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        DefineParams();
        SetSettings(1998, 1080, 24, host::kChannelTypeStereo);
        _host->Output().SetPath((_dir / "Trailer 2.dcp").u16string());
        AcquireSuites();
    }
    void TearDown() override {
        ReleaseSuites();
        std::filesystem::remove_all(_dir);
    }

    host::HostTime T() { return _host->Clock().TicksPerSecond(); }
    host::HostTime F() { return T() / _fps; }

    // The parameters the export reads, as the plug-in would have added them.
    void DefineParams() {
        std::int32_t group = 0;
        ASSERT_EQ(_host->Params().AddMultiGroup(group), host::kResultOk);
        const std::pair<const char*, host::ParamType> params[] = {
            {"YMOXVideoWidth", host::ParamType::Integer},   {"YMOXVideoHeight", host::ParamType::Integer},
            {"YMOXVideoAspect", host::ParamType::Pair},     {"YMOXVideoFPS", host::ParamType::FrameDuration},
            {"YMOXAudioRatePerSecond", host::ParamType::Floating},
            {"YMOXAudioNumChannels", host::ParamType::Integer},
        };
        for (const auto& [id, type] : params) {
            host::ParamRecord record{};
            record.structVersion = 1;
            std::snprintf(record.identifier, sizeof record.identifier, "%s", id);
            record.type = type;
            record.values.structVersion = 1;
            ASSERT_EQ(_host->Params().AddParam(group, hosting::ParamStore::kRootGroupId, record), host::kResultOk) << id;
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
        _instance = plugin::ExporterInstance{};
        auto acquire = [this](const char* name, std::int32_t version, auto& member) {
            const void* table = nullptr;
            if (_host->Suites().Acquire(name, version, &table) == host::kResultOk) {
                member = static_cast<std::remove_reference_t<decltype(member)>>(table);
            }
        };
        acquire(host::kMemorySuiteName, host::kMemorySuiteVersion, _instance.memorySuite);
        acquire(host::kExportParamSuiteName, host::kExportParamSuiteVersion, _instance.exportParamSuite);
        acquire(host::kExportProgressSuiteName, host::kExportProgressSuiteVersion, _instance.exportProgressSuite);
        acquire(host::kExportFileSuiteName, host::kExportFileSuiteVersion, _instance.exportFileSuite);
        acquire(host::kPixelBufferSuiteName, host::kPixelBufferSuiteVersion, _instance.pixelBufferSuite);
        acquire(host::kSequenceAudioSuiteName, host::kSequenceAudioSuiteVersion, _instance.sequenceAudioSuite);
        acquire(host::kAudioSuiteName, host::kAudioSuiteVersion, _instance.audioSuite);
        acquire(host::kSequenceRenderSuiteName, host::kSequenceRenderSuiteVersion, _instance.sequenceRenderSuite);
        acquire(host::kTimeSuiteName, host::kTimeSuiteVersion, _instance.timeSuite);
    }
    void ReleaseSuites() {
        auto release = [this](const char* name, std::int32_t version, const void* member) {
            if (member != nullptr) {
                (void)_host->Suites().Release(name, version);
            }
        };
        release(host::kMemorySuiteName, host::kMemorySuiteVersion, _instance.memorySuite);
        release(host::kExportParamSuiteName, host::kExportParamSuiteVersion, _instance.exportParamSuite);
        release(host::kExportProgressSuiteName, host::kExportProgressSuiteVersion, _instance.exportProgressSuite);
        release(host::kExportFileSuiteName, host::kExportFileSuiteVersion, _instance.exportFileSuite);
        release(host::kPixelBufferSuiteName, host::kPixelBufferSuiteVersion, _instance.pixelBufferSuite);
        release(host::kSequenceAudioSuiteName, host::kSequenceAudioSuiteVersion, _instance.sequenceAudioSuite);
        release(host::kAudioSuiteName, host::kAudioSuiteVersion, _instance.audioSuite);
        release(host::kSequenceRenderSuiteName, host::kSequenceRenderSuiteVersion, _instance.sequenceRenderSuite);
        release(host::kTimeSuiteName, host::kTimeSuiteVersion, _instance.timeSuite);
        _instance = plugin::ExporterInstance{};
    }

    host::ExportRecord Record(bool video, bool audio, host::HostTime start, host::HostTime end) {
        host::ExportRecord record{};
        record.exporterId = kExporter;
        record.privateData = &_instance;
        record.exportVideo = video ? 1 : 0;
        record.exportAudio = audio ? 1 : 0;
        record.startTime = start;
        record.endTime = end;
        record.fileObject = hosting::OutputFile::kFileObject;
        return record;
    }

    host::HostResult Export(bool video, bool audio, host::HostTime start, host::HostTime end) {
        host::ExportRecord record = Record(video, audio, start, end);
        return exportjob::RunExport(_host->Standard(), &record, _components);
    }

    std::unique_ptr<hosting::Host> _host;
    plugin::ExporterInstance _instance{};
    Recording _recording;
    exportjob::ExportComponents _components = RecordingComponents(_recording);
    std::filesystem::path _dir;
    std::int32_t _fps = 24;
};

}  // namespace vantrel::testing
