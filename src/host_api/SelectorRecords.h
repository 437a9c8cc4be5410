#pragma once
#include <cstddef>
#include <cstdint>

#include "host_api/HostTypes.h"

// The records that come with the selectors of xSDKExport, byte-packed as the host lays them out.
// Fields the plug-in neither reads nor writes are reserved.
namespace vantrel::host_api {

inline constexpr std::size_t kHostTextUnits = 256;  // UTF-16 text fields, terminating zero included

#pragma pack(push, 1)

/// Start-up: the exporter describes itself.
struct ExporterInfoRecord {
    std::int32_t reserved0;
    std::uint32_t fileType;
    char16_t displayName[kHostTextUnits];
    char16_t defaultExtension[kHostTextUnits];
    std::uint32_t classCode;
    std::int32_t exporterIndex;
    std::int32_t noProgressBar;
    std::int32_t hideInUserInterface;
    std::int32_t cannotExportAudioAlone;
    std::int32_t canExportVideo;
    std::int32_t canExportAudio;
    std::int32_t reserved1060[2];
    std::int32_t interfaceVersion;
};
static_assert(offsetof(ExporterInfoRecord, fileType) == 4);
static_assert(offsetof(ExporterInfoRecord, displayName) == 8);
static_assert(offsetof(ExporterInfoRecord, defaultExtension) == 520);
static_assert(offsetof(ExporterInfoRecord, classCode) == 1032);
static_assert(offsetof(ExporterInfoRecord, exporterIndex) == 1036);
static_assert(offsetof(ExporterInfoRecord, noProgressBar) == 1040);
static_assert(offsetof(ExporterInfoRecord, hideInUserInterface) == 1044);
static_assert(offsetof(ExporterInfoRecord, cannotExportAudioAlone) == 1048);
static_assert(offsetof(ExporterInfoRecord, canExportVideo) == 1052);
static_assert(offsetof(ExporterInfoRecord, canExportAudio) == 1056);
static_assert(offsetof(ExporterInfoRecord, interfaceVersion) == 1068);

/// Begin and end instance.
struct InstanceRecord {
    ExporterId exporterId;
    std::int32_t reserved4;
    void* privateData;
};
static_assert(offsetof(InstanceRecord, exporterId) == 0);
static_assert(offsetof(InstanceRecord, privateData) == 8);

/// The common start of the records of selectors 3 to 7, 9, 10 and 13.
struct InstanceSelectorRecord {
    ExporterId exporterId;
    void* privateData;
};
static_assert(offsetof(InstanceSelectorRecord, exporterId) == 0);
static_assert(offsetof(InstanceSelectorRecord, privateData) == 4);

struct ExportRecord {
    ExporterId exporterId;
    void* privateData;
    std::int32_t reserved12;
    std::int32_t exportAudio;
    std::int32_t exportVideo;
    HostTime startTime;
    HostTime endTime;  // exclusive
    std::uint32_t fileObject;
};
static_assert(offsetof(ExportRecord, exporterId) == 0);
static_assert(offsetof(ExportRecord, privateData) == 4);
static_assert(offsetof(ExportRecord, exportAudio) == 16);
static_assert(offsetof(ExportRecord, exportVideo) == 20);
static_assert(offsetof(ExportRecord, startTime) == 24);
static_assert(offsetof(ExportRecord, endTime) == 32);
static_assert(offsetof(ExportRecord, fileObject) == 40);

struct FileExtensionRecord {
    ExporterId exporterId;
    void* privateData;
    std::int32_t reserved12;
    char16_t extension[kHostTextUnits];
};
static_assert(offsetof(FileExtensionRecord, privateData) == 4);
static_assert(offsetof(FileExtensionRecord, extension) == 16);

struct ParamSummaryRecord {
    ExporterId exporterId;
    void* privateData;
    std::int32_t reserved12[2];
    char16_t videoSummary[kHostTextUnits];
    char16_t audioSummary[kHostTextUnits];
    char16_t bitrateSummary[kHostTextUnits];
};
static_assert(offsetof(ParamSummaryRecord, privateData) == 4);
static_assert(offsetof(ParamSummaryRecord, videoSummary) == 20);
static_assert(offsetof(ParamSummaryRecord, audioSummary) == 532);
static_assert(offsetof(ParamSummaryRecord, bitrateSummary) == 1044);

struct OutputSettingsRecord {
    ExporterId exporterId;
    void* privateData;
    std::int32_t reserved12[2];
    std::int32_t exportVideo;
    std::int32_t exportAudio;
    std::int32_t width;
    std::int32_t height;
    HostTime frameDuration;
    std::int32_t pixelAspectNumerator;
    std::int32_t pixelAspectDenominator;
    std::int32_t fieldType;
    double audioSampleRate;
    std::int32_t audioSampleType;
    std::int32_t audioChannelType;
    std::uint32_t dataRateKbps;
};
static_assert(offsetof(OutputSettingsRecord, privateData) == 4);
static_assert(offsetof(OutputSettingsRecord, exportVideo) == 20);
static_assert(offsetof(OutputSettingsRecord, exportAudio) == 24);
static_assert(offsetof(OutputSettingsRecord, width) == 28);
static_assert(offsetof(OutputSettingsRecord, height) == 32);
static_assert(offsetof(OutputSettingsRecord, frameDuration) == 36);
static_assert(offsetof(OutputSettingsRecord, pixelAspectNumerator) == 44);
static_assert(offsetof(OutputSettingsRecord, pixelAspectDenominator) == 48);
static_assert(offsetof(OutputSettingsRecord, fieldType) == 52);
static_assert(offsetof(OutputSettingsRecord, audioSampleRate) == 56);
static_assert(offsetof(OutputSettingsRecord, audioSampleType) == 64);
static_assert(offsetof(OutputSettingsRecord, audioChannelType) == 68);
static_assert(offsetof(OutputSettingsRecord, dataRateKbps) == 72);

struct ParamChangedRecord {
    ExporterId exporterId;
    void* privateData;
    std::int32_t reserved12[3];
    std::int32_t groupIndex;
    char changedParamId[256];
    std::int32_t rebuildAllParams;
};
static_assert(offsetof(ParamChangedRecord, privateData) == 4);
static_assert(offsetof(ParamChangedRecord, groupIndex) == 24);
static_assert(offsetof(ParamChangedRecord, changedParamId) == 28);
static_assert(offsetof(ParamChangedRecord, rebuildAllParams) == 284);

struct ParamButtonRecord {
    ExporterId exporterId;
    void* privateData;
    std::int32_t reserved12[3];
    std::int32_t groupIndex;
    char buttonParamId[256];
};
static_assert(offsetof(ParamButtonRecord, privateData) == 4);
static_assert(offsetof(ParamButtonRecord, groupIndex) == 24);
static_assert(offsetof(ParamButtonRecord, buttonParamId) == 28);

#pragma pack(pop)

}  // namespace vantrel::host_api
