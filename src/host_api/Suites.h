#pragma once
#include <cstddef>
#include <cstdint>

#include "host_api/HostResults.h"
#include "host_api/HostTypes.h"
#include "host_api/ParamRecords.h"
#include "host_api/RenderRecords.h"

/// The host's suites as function tables. Each operation sits at the position the host defines;
/// positions the plug-in does not use are unused slots. Every table is asserted slot by slot.
namespace vantrel::host_api {

using UnusedSlot = void (*)();

inline constexpr const char* kMemorySuiteName = "Corvanta Memory Manager Suite";
inline constexpr std::int32_t kMemorySuiteVersion = 3;
struct MemorySuite {
    UnusedSlot unused0, unused1, unused2, unused3, unused4;
    void* (*allocate)(std::int32_t size);         // 5
    void* (*allocateCleared)(std::int32_t size);  // 6: zero-filled
    UnusedSlot unused7, unused8, unused9, unused10;
    void (*free)(void* block);  // 11
};
static_assert(offsetof(MemorySuite, allocate) == 5 * sizeof(void*));
static_assert(offsetof(MemorySuite, allocateCleared) == 6 * sizeof(void*));
static_assert(offsetof(MemorySuite, free) == 11 * sizeof(void*));

inline constexpr const char* kExportParamSuiteName = "Tessaline Export Param Suite";
inline constexpr std::int32_t kExportParamSuiteVersion = 3;
struct ExportParamSuite {
    HostResult (*setParamsVersion)(ExporterId, std::int32_t version);  // 0
    UnusedSlot unused1;
    HostResult (*addMultiGroup)(ExporterId, std::int32_t* outGroupIndex);  // 2
    HostResult (*addParam)(ExporterId, std::int32_t groupIndex, const char* parentGroupId,
                           const ParamRecord* param);  // 3
    HostResult (*addParamGroup)(ExporterId, std::int32_t groupIndex, const char* parentGroupId, const char* groupId,
                                const char16_t* name, std::int32_t hidden, std::int32_t flag2,
                                std::int32_t flag3);  // 4
    HostResult (*replaceValues)(ExporterId, std::int32_t groupIndex, const char* paramId,
                                const ParamValues* values);  // 5
    HostResult (*getValues)(ExporterId, std::int32_t groupIndex, const char* paramId,
                            ParamValues* outValues);  // 6
    UnusedSlot unused7, unused8;
    HostResult (*setName)(ExporterId, std::int32_t groupIndex, const char* id, const char16_t* name);  // 9
    HostResult (*addListEntry)(ExporterId, std::int32_t groupIndex, const char* paramId, const ValueCell* value,
                               const char16_t* label);                                  // 10
    HostResult (*clearList)(ExporterId, std::int32_t groupIndex, const char* paramId);  // 11
    UnusedSlot unused12, unused13;
    HostResult (*getPrivateData)(ExporterId, std::int32_t groupIndex, const char* paramId, std::int32_t* ioSize,
                                 void* buffer);  // 14
    HostResult (*setPrivateData)(ExporterId, std::int32_t groupIndex, const char* paramId, std::int32_t size,
                                 const void* buffer);  // 15
    UnusedSlot unused16;
    HostResult (*setParamOption)(ExporterId, std::int32_t groupIndex, const char* paramId,
                                 std::int32_t option);  // 17
};
static_assert(offsetof(ExportParamSuite, setParamsVersion) == 0 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, addMultiGroup) == 2 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, addParam) == 3 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, addParamGroup) == 4 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, replaceValues) == 5 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, getValues) == 6 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, setName) == 9 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, addListEntry) == 10 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, clearList) == 11 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, getPrivateData) == 14 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, setPrivateData) == 15 * sizeof(void*));
static_assert(offsetof(ExportParamSuite, setParamOption) == 17 * sizeof(void*));

inline constexpr const char* kExportProgressSuiteName = "Tessaline Export Progress Suite";
inline constexpr std::int32_t kExportProgressSuiteVersion = 2;
struct ExportProgressSuite {
    UnusedSlot unused0;
    HostResult (*updateProgress)(ExporterId, float fraction);  // 1: 0, paused or cancelled
    UnusedSlot unused2;
    HostResult (*waitWhilePaused)(ExporterId);  // 3: returns when the user resumes
};
static_assert(offsetof(ExportProgressSuite, updateProgress) == 1 * sizeof(void*));
static_assert(offsetof(ExportProgressSuite, waitWhilePaused) == 3 * sizeof(void*));

inline constexpr const char* kExportFileSuiteName = "Tessaline Export File Suite";
inline constexpr std::int32_t kExportFileSuiteVersion = 1;
struct ExportFileSuite {
    UnusedSlot unused0, unused1, unused2, unused3;
    // With a null buffer: ioLength receives the path's length in UTF-16 units including the
    // terminating zero. With a buffer of ioLength units: the path is written into it.
    HostResult (*getOutputPath)(std::uint32_t fileObject, std::int32_t* ioLength, char16_t* buffer);  // 4
};
static_assert(offsetof(ExportFileSuite, getOutputPath) == 4 * sizeof(void*));

inline constexpr const char* kExportInfoSuiteName = "Tessaline Export Info Suite";
inline constexpr std::int32_t kExportInfoSuiteVersion = 1;
struct ExportInfoSuite {
    HostResult (*getSourceInfo)(ExporterId, SourceInfoKey key, ValueCell* outValue);  // 0
};
static_assert(offsetof(ExportInfoSuite, getSourceInfo) == 0);

inline constexpr const char* kAppInfoSuiteName = "Tessaline App Info Suite";
inline constexpr std::int32_t kAppInfoSuiteVersion = 3;
struct AppInfoSuite {
    // The language code is 8-bit text with a terminating zero, at most 8 bytes in all.
    HostResult (*getAppInfo)(AppInfoKey key, void* outBuffer);  // 0
};
static_assert(offsetof(AppInfoSuite, getAppInfo) == 0);

inline constexpr const char* kTimeSuiteName = "Corvanta Time Suite";
inline constexpr std::int32_t kTimeSuiteVersion = 1;
struct TimeSuite {
    HostResult (*getTicksPerSecond)(HostTime* outTicks);  // 0
    UnusedSlot unused1;
    HostResult (*getTicksPerAudioSample)(float sampleRate, HostTime* outTicks);  // 2
};
static_assert(offsetof(TimeSuite, getTicksPerSecond) == 0);
static_assert(offsetof(TimeSuite, getTicksPerAudioSample) == 2 * sizeof(void*));

inline constexpr const char* kSequenceRenderSuiteName = "Tessaline Sequence Render Suite";
inline constexpr std::int32_t kSequenceRenderSuiteVersion = 4;
struct SequenceRenderSuite {
    HostResult (*makeVideoRenderer)(ExporterId, RendererId* outRenderer, HostTime ticksPerFrame);  // 0
    HostResult (*releaseVideoRenderer)(ExporterId, RendererId);                                    // 1
    UnusedSlot unused2, unused3, unused4, unused5, unused6, unused7, unused8, unused9, unused10, unused11, unused12;
    HostResult (*renderVideoFrame)(RendererId, HostTime time, const RenderParams* params, std::int32_t cacheFlags,
                                   std::uint32_t conformFormat,
                                   RenderResult* outResult);  // 13
};
static_assert(offsetof(SequenceRenderSuite, makeVideoRenderer) == 0);
static_assert(offsetof(SequenceRenderSuite, releaseVideoRenderer) == 1 * sizeof(void*));
static_assert(offsetof(SequenceRenderSuite, renderVideoFrame) == 13 * sizeof(void*));

inline constexpr const char* kPixelBufferSuiteName = "Corvanta PPix Suite";
inline constexpr std::int32_t kPixelBufferSuiteVersion = 1;
struct PixelBufferSuite {
    HostResult (*dispose)(PixelBufferHandle);                                           // 0
    HostResult (*getPixels)(PixelBufferHandle, std::int32_t access, char** outPixels);  // 1
    UnusedSlot unused2;
    HostResult (*getRowBytes)(PixelBufferHandle, std::int32_t* outRowBytes);  // 3
    UnusedSlot unused4;
    HostResult (*getPixelFormat)(PixelBufferHandle, std::uint32_t* outFormat);  // 5
};
static_assert(offsetof(PixelBufferSuite, dispose) == 0);
static_assert(offsetof(PixelBufferSuite, getPixels) == 1 * sizeof(void*));
static_assert(offsetof(PixelBufferSuite, getRowBytes) == 3 * sizeof(void*));
static_assert(offsetof(PixelBufferSuite, getPixelFormat) == 5 * sizeof(void*));

inline constexpr const char* kSequenceAudioSuiteName = "Tessaline Sequence Audio Suite";
inline constexpr std::int32_t kSequenceAudioSuiteVersion = 1;
struct SequenceAudioSuite {
    HostResult (*makeAudioRenderer)(ExporterId, HostTime startTime, std::int32_t channelType, std::int32_t sampleType,
                                    float sampleRate,
                                    RendererId* outRenderer);    // 0
    HostResult (*releaseAudioRenderer)(ExporterId, RendererId);  // 1
    // The next frameCount sample frames, one float array per channel; calls continue in order.
    HostResult (*getAudio)(RendererId, std::int32_t frameCount, float** channelBuffers,
                           std::int32_t flags);  // 2
    UnusedSlot unused3;
    HostResult (*getMaxBlockSize)(RendererId, HostTime ticksPerFrame, std::int32_t* outFrames);  // 4
};
static_assert(offsetof(SequenceAudioSuite, makeAudioRenderer) == 0);
static_assert(offsetof(SequenceAudioSuite, releaseAudioRenderer) == 1 * sizeof(void*));
static_assert(offsetof(SequenceAudioSuite, getAudio) == 2 * sizeof(void*));
static_assert(offsetof(SequenceAudioSuite, getMaxBlockSize) == 4 * sizeof(void*));

inline constexpr const char* kAudioSuiteName = "Corvanta Audio Suite";
inline constexpr std::int32_t kAudioSuiteVersion = 1;
struct AudioSuite {
    UnusedSlot unused0, unused1;
    // Interleaved 24-bit little-endian signed samples, sample frame after sample frame.
    HostResult (*convertFloatToInterleaved24)(float** channelBuffers, void* outBytes, std::int32_t channelCount,
                                              std::int32_t frames);  // 2
};
static_assert(offsetof(AudioSuite, convertFloatToInterleaved24) == 2 * sizeof(void*));

}  // namespace vantrel::host_api
