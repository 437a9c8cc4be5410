#include "host/HostSuites.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "host/Host.h"
#include "host/HostError.h"
#include "host/Suites.h"

namespace vantrel::hosting {
namespace {

std::string Text(const char* text) {
    return text == nullptr ? std::string("(null)") : std::string(text, strnlen(text, host::kParamIdentifierBytes));
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Runs one suite operation on the current host: logs `entry`, and answers kResultHostError when
// there is no host or the operation throws.
template <typename Operation>
host::HostResult Forward(std::string entry, Operation&& operation) {
    Host* current = Host::Current();
    if (current == nullptr) {
        return kResultHostError;
    }
    current->Log().Add(entry);
    try {
        return operation(*current);
    } catch (const std::exception& error) {
        current->Log().AddFailure(entry + ": " + error.what());
    } catch (...) {
        current->Log().AddFailure(entry + ": unknown exception");
    }
    return kResultHostError;
}

// Broker.

host::HostResult AcquireSuite(const char* name, std::int32_t version, const void** suite) {
    return Forward("Broker.acquireSuite " + Text(name) + " v" + std::to_string(version),
                   [&](Host& h) { return h.Suites().Acquire(name, version, suite); });
}

host::HostResult ReleaseSuite(const char* name, std::int32_t version) {
    return Forward("Broker.releaseSuite " + Text(name) + " v" + std::to_string(version),
                   [&](Host& h) { return h.Suites().Release(name, version); });
}

// Memory.

void* AllocateBlock(const char* operation, std::int32_t size, bool cleared) {
    void* block = nullptr;
    const host::HostResult result = Forward(std::string("Memory.") + operation + " " + std::to_string(size), [&](Host& h) {
        block = h.Memory().Allocate(size, cleared);
        return host::kResultOk;
    });
    return result == host::kResultOk ? block : nullptr;
}

void* Allocate(std::int32_t size) {
    return AllocateBlock("allocate", size, false);
}

void* AllocateCleared(std::int32_t size) {
    return AllocateBlock("allocateCleared", size, true);
}

void Free(void* block) {
    Forward("Memory.free", [&](Host& h) {
        h.Memory().Free(block);
        return host::kResultOk;
    });
}

constexpr host::MemorySuite kMemorySuite{
    nullptr, nullptr, nullptr, nullptr, nullptr, Allocate, AllocateCleared, nullptr, nullptr, nullptr, nullptr, Free,
};

// Export parameters.

host::HostResult SetParamsVersion(host::ExporterId, std::int32_t version) {
    return Forward("ExportParam.setParamsVersion " + std::to_string(version),
                   [&](Host& h) { return h.Params().SetParamsVersion(version); });
}

host::HostResult AddMultiGroup(host::ExporterId, std::int32_t* outGroupIndex) {
    return Forward("ExportParam.addMultiGroup", [&](Host& h) {
        return outGroupIndex == nullptr ? kResultHostError : h.Params().AddMultiGroup(*outGroupIndex);
    });
}

host::HostResult AddParam(host::ExporterId, std::int32_t groupIndex, const char* parentGroupId,
                          const host::ParamRecord* param) {
    return Forward("ExportParam.addParam " + (param == nullptr ? std::string("(null)") : Text(param->identifier)),
                   [&](Host& h) {
                       return param == nullptr ? kResultHostError : h.Params().AddParam(groupIndex, parentGroupId, *param);
                   });
}

host::HostResult AddParamGroup(host::ExporterId, std::int32_t groupIndex, const char* parentGroupId,
                               const char* groupId, const char16_t* name, std::int32_t hidden, std::int32_t flag2,
                               std::int32_t flag3) {
    return Forward("ExportParam.addParamGroup " + Text(groupId), [&](Host& h) {
        return h.Params().AddGroup(groupIndex, parentGroupId, groupId, name, hidden, flag2, flag3);
    });
}

host::HostResult ReplaceValues(host::ExporterId, std::int32_t groupIndex, const char* paramId,
                               const host::ParamValues* values) {
    return Forward("ExportParam.replaceValues " + Text(paramId), [&](Host& h) {
        return values == nullptr ? kResultHostError : h.Params().ReplaceValues(groupIndex, paramId, *values);
    });
}

host::HostResult GetValues(host::ExporterId, std::int32_t groupIndex, const char* paramId,
                           host::ParamValues* outValues) {
    return Forward("ExportParam.getValues " + Text(paramId), [&](Host& h) {
        return outValues == nullptr ? kResultHostError : h.Params().GetValues(groupIndex, paramId, *outValues);
    });
}

host::HostResult SetName(host::ExporterId, std::int32_t groupIndex, const char* id, const char16_t* name) {
    return Forward("ExportParam.setName " + Text(id), [&](Host& h) { return h.Params().SetName(groupIndex, id, name); });
}

host::HostResult AddListEntry(host::ExporterId, std::int32_t groupIndex, const char* paramId,
                              const host::ValueCell* value, const char16_t* label) {
    return Forward("ExportParam.addListEntry " + Text(paramId), [&](Host& h) {
        return value == nullptr ? kResultHostError : h.Params().AddListEntry(groupIndex, paramId, *value, label);
    });
}

host::HostResult ClearList(host::ExporterId, std::int32_t groupIndex, const char* paramId) {
    return Forward("ExportParam.clearList " + Text(paramId),
                   [&](Host& h) { return h.Params().ClearList(groupIndex, paramId); });
}

host::HostResult GetPrivateData(host::ExporterId, std::int32_t groupIndex, const char* paramId, std::int32_t* ioSize,
                                void* buffer) {
    return Forward("ExportParam.getPrivateData " + Text(paramId), [&](Host& h) {
        return ioSize == nullptr ? kResultHostError : h.Params().GetPrivateData(groupIndex, paramId, *ioSize, buffer);
    });
}

host::HostResult SetPrivateData(host::ExporterId, std::int32_t groupIndex, const char* paramId, std::int32_t size,
                                const void* buffer) {
    return Forward("ExportParam.setPrivateData " + Text(paramId),
                   [&](Host& h) { return h.Params().SetPrivateData(groupIndex, paramId, size, buffer); });
}

host::HostResult SetParamOption(host::ExporterId, std::int32_t groupIndex, const char* paramId, std::int32_t option) {
    return Forward("ExportParam.setParamOption " + Text(paramId) + " " + std::to_string(option),
                   [&](Host& h) { return h.Params().SetParamOption(groupIndex, paramId, option); });
}

constexpr host::ExportParamSuite kExportParamSuite{
    SetParamsVersion, nullptr,      AddMultiGroup, AddParam, AddParamGroup,  ReplaceValues,  GetValues,
    nullptr,          nullptr,      SetName,       AddListEntry, ClearList, nullptr,        nullptr,
    GetPrivateData,   SetPrivateData, nullptr,     SetParamOption,
};

// Export progress.

host::HostResult UpdateProgress(host::ExporterId, float fraction) {
    return Forward("ExportProgress.updateProgress " + Number(fraction),
                   [&](Host& h) { return h.Progress().Update(fraction); });
}

host::HostResult WaitWhilePaused(host::ExporterId) {
    return Forward("ExportProgress.waitWhilePaused", [](Host& h) { return h.Progress().WaitWhilePaused(); });
}

constexpr host::ExportProgressSuite kExportProgressSuite{nullptr, UpdateProgress, nullptr, WaitWhilePaused};

// Export file.

host::HostResult GetOutputPath(std::uint32_t fileObject, std::int32_t* ioLength, char16_t* buffer) {
    return Forward(std::string("ExportFile.getOutputPath ") + (buffer == nullptr ? "length" : "path"), [&](Host& h) {
        return ioLength == nullptr ? kResultHostError : h.Output().GetOutputPath(fileObject, *ioLength, buffer);
    });
}

constexpr host::ExportFileSuite kExportFileSuite{nullptr, nullptr, nullptr, nullptr, GetOutputPath};

// Export information and application information.

host::HostResult GetSourceInfo(host::ExporterId, host::SourceInfoKey key, host::ValueCell* outValue) {
    return Forward("ExportInfo.getSourceInfo " + std::to_string(static_cast<std::int32_t>(key)), [&](Host& h) {
        if (outValue == nullptr) {
            return kResultHostError;
        }
        const SourceInfo& source = h.Source();
        switch (key) {
        case host::SourceInfoKey::VideoWidth:
            outValue->intValue = source.width;
            return host::kResultOk;
        case host::SourceInfoKey::VideoHeight:
            outValue->intValue = source.height;
            return host::kResultOk;
        case host::SourceInfoKey::VideoFieldType:
            outValue->intValue = source.fieldType;
            return host::kResultOk;
        case host::SourceInfoKey::PixelAspect:
            outValue->pair.first = source.pixelAspectNumerator;
            outValue->pair.second = source.pixelAspectDenominator;
            return host::kResultOk;
        case host::SourceInfoKey::AudioChannelType:
            outValue->intValue = source.audioChannelType;
            return host::kResultOk;
        }
        return kResultHostError;
    });
}

constexpr host::ExportInfoSuite kExportInfoSuite{GetSourceInfo};

host::HostResult GetAppInfo(host::AppInfoKey key, void* outBuffer) {
    return Forward("AppInfo.getAppInfo " + std::to_string(static_cast<std::int32_t>(key)), [&](Host& h) {
        if (key != host::AppInfoKey::Language || outBuffer == nullptr) {
            return kResultHostError;
        }
        const std::string& language = h.Language();
        std::memcpy(outBuffer, language.c_str(), language.size() + 1);
        return host::kResultOk;
    });
}

constexpr host::AppInfoSuite kAppInfoSuite{GetAppInfo};

// Time.

host::HostResult GetTicksPerSecond(host::HostTime* outTicks) {
    return Forward("Time.getTicksPerSecond", [&](Host& h) {
        if (outTicks == nullptr) {
            return kResultHostError;
        }
        *outTicks = h.Clock().TicksPerSecond();
        return host::kResultOk;
    });
}

host::HostResult GetTicksPerAudioSample(float sampleRate, host::HostTime* outTicks) {
    return Forward("Time.getTicksPerAudioSample " + Number(sampleRate), [&](Host& h) {
        return outTicks == nullptr ? kResultHostError : h.Clock().TicksPerAudioSample(sampleRate, *outTicks);
    });
}

constexpr host::TimeSuite kTimeSuite{GetTicksPerSecond, nullptr, GetTicksPerAudioSample};

// Sequence render and pixel buffers.

host::HostResult MakeVideoRenderer(host::ExporterId exporterId, host::RendererId* outRenderer,
                                   host::HostTime ticksPerFrame) {
    return Forward("SequenceRender.makeVideoRenderer F=" + std::to_string(ticksPerFrame), [&](Host& h) {
        return outRenderer == nullptr ? kResultHostError
                                      : h.Video().MakeRenderer(exporterId, ticksPerFrame, *outRenderer);
    });
}

host::HostResult ReleaseVideoRenderer(host::ExporterId exporterId, host::RendererId renderer) {
    return Forward("SequenceRender.releaseVideoRenderer " + std::to_string(renderer),
                   [&](Host& h) { return h.Video().ReleaseRenderer(exporterId, renderer); });
}

host::HostResult RenderVideoFrame(host::RendererId renderer, host::HostTime time, const host::RenderParams* params,
                                  std::int32_t cacheFlags, std::uint32_t conformFormat, host::RenderResult* outResult) {
    std::string entry = "SequenceRender.renderVideoFrame t=" + std::to_string(time);
    if (params != nullptr) {
        entry += " " + std::to_string(params->width) + "x" + std::to_string(params->height);
    }
    return Forward(std::move(entry), [&](Host& h) {
        return h.Video().Render(renderer, time, params, cacheFlags, conformFormat, outResult);
    });
}

constexpr host::SequenceRenderSuite kSequenceRenderSuite{
    MakeVideoRenderer, ReleaseVideoRenderer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,           nullptr,              nullptr, nullptr, nullptr, RenderVideoFrame,
};

host::HostResult Dispose(host::PixelBufferHandle handle) {
    return Forward("PPix.dispose", [&](Host& h) { return h.PixelBuffers().Dispose(handle); });
}

host::HostResult GetPixels(host::PixelBufferHandle handle, std::int32_t access, char** outPixels) {
    return Forward("PPix.getPixels", [&](Host& h) { return h.PixelBuffers().GetPixels(handle, access, outPixels); });
}

host::HostResult GetRowBytes(host::PixelBufferHandle handle, std::int32_t* outRowBytes) {
    return Forward("PPix.getRowBytes", [&](Host& h) { return h.PixelBuffers().GetRowBytes(handle, outRowBytes); });
}

host::HostResult GetPixelFormat(host::PixelBufferHandle handle, std::uint32_t* outFormat) {
    return Forward("PPix.getPixelFormat", [&](Host& h) { return h.PixelBuffers().GetPixelFormat(handle, outFormat); });
}

constexpr host::PixelBufferSuite kPixelBufferSuite{Dispose, GetPixels, nullptr, GetRowBytes, nullptr, GetPixelFormat};

// Sequence audio and audio conversion.

host::HostResult MakeAudioRenderer(host::ExporterId exporterId, host::HostTime startTime, std::int32_t channelType,
                                   std::int32_t sampleType, float sampleRate, host::RendererId* outRenderer) {
    return Forward("SequenceAudio.makeAudioRenderer start=" + std::to_string(startTime) +
                       " channels=" + std::to_string(channelType) + " type=" + std::to_string(sampleType) +
                       " rate=" + Number(sampleRate),
                   [&](Host& h) {
                       return outRenderer == nullptr
                                  ? kResultHostError
                                  : h.Audio().MakeRenderer(exporterId, startTime, channelType, sampleType, sampleRate,
                                                           *outRenderer);
                   });
}

host::HostResult ReleaseAudioRenderer(host::ExporterId exporterId, host::RendererId renderer) {
    return Forward("SequenceAudio.releaseAudioRenderer " + std::to_string(renderer),
                   [&](Host& h) { return h.Audio().ReleaseRenderer(exporterId, renderer); });
}

host::HostResult GetAudio(host::RendererId renderer, std::int32_t frameCount, float** channelBuffers,
                          std::int32_t flags) {
    return Forward("SequenceAudio.getAudio " + std::to_string(frameCount),
                   [&](Host& h) { return h.Audio().GetAudio(renderer, frameCount, channelBuffers, flags); });
}

host::HostResult GetMaxBlockSize(host::RendererId renderer, host::HostTime ticksPerFrame, std::int32_t* outFrames) {
    return Forward("SequenceAudio.getMaxBlockSize F=" + std::to_string(ticksPerFrame), [&](Host& h) {
        return outFrames == nullptr ? kResultHostError : h.Audio().GetMaxBlockSize(renderer, ticksPerFrame, *outFrames);
    });
}

constexpr host::SequenceAudioSuite kSequenceAudioSuite{MakeAudioRenderer, ReleaseAudioRenderer, GetAudio, nullptr,
                                                       GetMaxBlockSize};

host::HostResult ConvertFloatToInterleaved24(float** channelBuffers, void* outBytes, std::int32_t channelCount,
                                             std::int32_t frames) {
    return Forward("Audio.convertFloatToInterleaved24 " + std::to_string(frames) + "x" + std::to_string(channelCount),
                   [&](Host& h) { return h.Audio().ConvertToInterleaved24(channelBuffers, outBytes, channelCount, frames); });
}

constexpr host::AudioSuite kAudioSuite{nullptr, nullptr, ConvertFloatToInterleaved24};

}  // namespace

void OfferSuites(Broker& broker) {
    broker.Offer(host::kMemorySuiteName, host::kMemorySuiteVersion, &kMemorySuite);
    broker.Offer(host::kExportParamSuiteName, host::kExportParamSuiteVersion, &kExportParamSuite);
    broker.Offer(host::kExportProgressSuiteName, host::kExportProgressSuiteVersion, &kExportProgressSuite);
    broker.Offer(host::kExportFileSuiteName, host::kExportFileSuiteVersion, &kExportFileSuite);
    broker.Offer(host::kExportInfoSuiteName, host::kExportInfoSuiteVersion, &kExportInfoSuite);
    broker.Offer(host::kAppInfoSuiteName, host::kAppInfoSuiteVersion, &kAppInfoSuite);
    broker.Offer(host::kTimeSuiteName, host::kTimeSuiteVersion, &kTimeSuite);
    broker.Offer(host::kSequenceRenderSuiteName, host::kSequenceRenderSuiteVersion, &kSequenceRenderSuite);
    broker.Offer(host::kPixelBufferSuiteName, host::kPixelBufferSuiteVersion, &kPixelBufferSuite);
    broker.Offer(host::kSequenceAudioSuiteName, host::kSequenceAudioSuiteVersion, &kSequenceAudioSuite);
    broker.Offer(host::kAudioSuiteName, host::kAudioSuiteVersion, &kAudioSuite);
}

host::SuiteBroker BrokerFunctions() {
    return host::SuiteBroker{AcquireSuite, ReleaseSuite};
}

host::SuiteBroker* CurrentSuiteBroker() {
    Host* current = Host::Current();
    return current == nullptr ? nullptr : current->BrokerTable();
}

}  // namespace vantrel::hosting
