#include "host/HostSuites.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "host/Host.h"
#include "host/HostError.h"
#include "host_api/Suites.h"

namespace vantrel::hosting {
namespace {

std::string Text(const char* text) {
    return text == nullptr ? std::string("(null)") : std::string(text, strnlen(text, host_api::kParamIdentifierBytes));
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Runs one suite operation on the current host: logs `entry`, and answers kResultHostError when
// there is no host or the operation throws.
template <typename Operation>
host_api::HostResult Forward(std::string entry, Operation&& operation) {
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

host_api::HostResult AcquireSuite(const char* name, std::int32_t version, const void** suite) {
    return Forward("Broker.acquireSuite " + Text(name) + " v" + std::to_string(version),
                   [&](Host& h) { return h.Suites().Acquire(name, version, suite); });
}

host_api::HostResult ReleaseSuite(const char* name, std::int32_t version) {
    return Forward("Broker.releaseSuite " + Text(name) + " v" + std::to_string(version),
                   [&](Host& h) { return h.Suites().Release(name, version); });
}

// Memory.

void* AllocateBlock(const char* operation, std::int32_t size, bool cleared) {
    void* block = nullptr;
    const host_api::HostResult result =
        Forward(std::string("Memory.") + operation + " " + std::to_string(size), [&](Host& h) {
            block = h.Memory().Allocate(size, cleared);
            return host_api::kResultOk;
        });
    return result == host_api::kResultOk ? block : nullptr;
}

void* Allocate(std::int32_t size) { return AllocateBlock("allocate", size, false); }

void* AllocateCleared(std::int32_t size) { return AllocateBlock("allocateCleared", size, true); }

void Free(void* block) {
    Forward("Memory.free", [&](Host& h) {
        h.Memory().Free(block);
        return host_api::kResultOk;
    });
}

constexpr host_api::MemorySuite kMemorySuite{
    nullptr, nullptr, nullptr, nullptr, nullptr, Allocate, AllocateCleared, nullptr, nullptr, nullptr, nullptr, Free,
};

// Export parameters.

host_api::HostResult SetParamsVersion(host_api::ExporterId, std::int32_t version) {
    return Forward("ExportParam.setParamsVersion " + std::to_string(version),
                   [&](Host& h) { return h.Params().SetParamsVersion(version); });
}

host_api::HostResult AddMultiGroup(host_api::ExporterId, std::int32_t* outGroupIndex) {
    return Forward("ExportParam.addMultiGroup", [&](Host& h) {
        return outGroupIndex == nullptr ? kResultHostError : h.Params().AddMultiGroup(*outGroupIndex);
    });
}

host_api::HostResult AddParam(host_api::ExporterId, std::int32_t groupIndex, const char* parentGroupId,
                              const host_api::ParamRecord* param) {
    return Forward(
        "ExportParam.addParam " + (param == nullptr ? std::string("(null)") : Text(param->identifier)), [&](Host& h) {
            return param == nullptr ? kResultHostError : h.Params().AddParam(groupIndex, parentGroupId, *param);
        });
}

host_api::HostResult AddParamGroup(host_api::ExporterId, std::int32_t groupIndex, const char* parentGroupId,
                                   const char* groupId, const char16_t* name, std::int32_t hidden, std::int32_t flag2,
                                   std::int32_t flag3) {
    return Forward("ExportParam.addParamGroup " + Text(groupId), [&](Host& h) {
        return h.Params().AddGroup(groupIndex, parentGroupId, groupId, name, hidden, flag2, flag3);
    });
}

host_api::HostResult ReplaceValues(host_api::ExporterId, std::int32_t groupIndex, const char* paramId,
                                   const host_api::ParamValues* values) {
    return Forward("ExportParam.replaceValues " + Text(paramId), [&](Host& h) {
        return values == nullptr ? kResultHostError : h.Params().ReplaceValues(groupIndex, paramId, *values);
    });
}

host_api::HostResult GetValues(host_api::ExporterId, std::int32_t groupIndex, const char* paramId,
                               host_api::ParamValues* outValues) {
    return Forward("ExportParam.getValues " + Text(paramId), [&](Host& h) {
        return outValues == nullptr ? kResultHostError : h.Params().GetValues(groupIndex, paramId, *outValues);
    });
}

host_api::HostResult SetName(host_api::ExporterId, std::int32_t groupIndex, const char* id, const char16_t* name) {
    return Forward("ExportParam.setName " + Text(id),
                   [&](Host& h) { return h.Params().SetName(groupIndex, id, name); });
}

host_api::HostResult AddListEntry(host_api::ExporterId, std::int32_t groupIndex, const char* paramId,
                                  const host_api::ValueCell* value, const char16_t* label) {
    return Forward("ExportParam.addListEntry " + Text(paramId), [&](Host& h) {
        return value == nullptr ? kResultHostError : h.Params().AddListEntry(groupIndex, paramId, *value, label);
    });
}

host_api::HostResult ClearList(host_api::ExporterId, std::int32_t groupIndex, const char* paramId) {
    return Forward("ExportParam.clearList " + Text(paramId),
                   [&](Host& h) { return h.Params().ClearList(groupIndex, paramId); });
}

host_api::HostResult GetPrivateData(host_api::ExporterId, std::int32_t groupIndex, const char* paramId,
                                    std::int32_t* ioSize, void* buffer) {
    return Forward("ExportParam.getPrivateData " + Text(paramId), [&](Host& h) {
        return ioSize == nullptr ? kResultHostError : h.Params().GetPrivateData(groupIndex, paramId, *ioSize, buffer);
    });
}

host_api::HostResult SetPrivateData(host_api::ExporterId, std::int32_t groupIndex, const char* paramId,
                                    std::int32_t size, const void* buffer) {
    return Forward("ExportParam.setPrivateData " + Text(paramId),
                   [&](Host& h) { return h.Params().SetPrivateData(groupIndex, paramId, size, buffer); });
}

host_api::HostResult SetParamOption(host_api::ExporterId, std::int32_t groupIndex, const char* paramId,
                                    std::int32_t option) {
    return Forward("ExportParam.setParamOption " + Text(paramId) + " " + std::to_string(option),
                   [&](Host& h) { return h.Params().SetParamOption(groupIndex, paramId, option); });
}

constexpr host_api::ExportParamSuite kExportParamSuite{
    SetParamsVersion, nullptr, AddMultiGroup,  AddParam,       AddParamGroup, ReplaceValues,
    GetValues,        nullptr, nullptr,        SetName,        AddListEntry,  ClearList,
    nullptr,          nullptr, GetPrivateData, SetPrivateData, nullptr,       SetParamOption,
};

// Export progress.

host_api::HostResult UpdateProgress(host_api::ExporterId, float fraction) {
    return Forward("ExportProgress.updateProgress " + Number(fraction),
                   [&](Host& h) { return h.Progress().Update(fraction); });
}

host_api::HostResult WaitWhilePaused(host_api::ExporterId) {
    return Forward("ExportProgress.waitWhilePaused", [](Host& h) { return h.Progress().WaitWhilePaused(); });
}

constexpr host_api::ExportProgressSuite kExportProgressSuite{nullptr, UpdateProgress, nullptr, WaitWhilePaused};

// Export file.

host_api::HostResult GetOutputPath(std::uint32_t fileObject, std::int32_t* ioLength, char16_t* buffer) {
    return Forward(std::string("ExportFile.getOutputPath ") + (buffer == nullptr ? "length" : "path"), [&](Host& h) {
        return ioLength == nullptr ? kResultHostError : h.Output().GetOutputPath(fileObject, *ioLength, buffer);
    });
}

constexpr host_api::ExportFileSuite kExportFileSuite{nullptr, nullptr, nullptr, nullptr, GetOutputPath};

// Export information and application information.

host_api::HostResult GetSourceInfo(host_api::ExporterId, host_api::SourceInfoKey key, host_api::ValueCell* outValue) {
    return Forward("ExportInfo.getSourceInfo " + std::to_string(static_cast<std::int32_t>(key)), [&](Host& h) {
        if (outValue == nullptr) {
            return kResultHostError;
        }
        const SourceInfo& source = h.Source();
        switch (key) {
            case host_api::SourceInfoKey::VideoWidth:
                outValue->intValue = source.width;
                return host_api::kResultOk;
            case host_api::SourceInfoKey::VideoHeight:
                outValue->intValue = source.height;
                return host_api::kResultOk;
            case host_api::SourceInfoKey::VideoFieldType:
                outValue->intValue = source.fieldType;
                return host_api::kResultOk;
            case host_api::SourceInfoKey::PixelAspect:
                outValue->pair.first = source.pixelAspectNumerator;
                outValue->pair.second = source.pixelAspectDenominator;
                return host_api::kResultOk;
            case host_api::SourceInfoKey::AudioChannelType:
                outValue->intValue = source.audioChannelType;
                return host_api::kResultOk;
        }
        return kResultHostError;
    });
}

constexpr host_api::ExportInfoSuite kExportInfoSuite{GetSourceInfo};

host_api::HostResult GetAppInfo(host_api::AppInfoKey key, void* outBuffer) {
    return Forward("AppInfo.getAppInfo " + std::to_string(static_cast<std::int32_t>(key)), [&](Host& h) {
        if (key != host_api::AppInfoKey::Language || outBuffer == nullptr) {
            return kResultHostError;
        }
        const std::string& language = h.Language();
        std::memcpy(outBuffer, language.c_str(), language.size() + 1);
        return host_api::kResultOk;
    });
}

constexpr host_api::AppInfoSuite kAppInfoSuite{GetAppInfo};

// Time.

host_api::HostResult GetTicksPerSecond(host_api::HostTime* outTicks) {
    return Forward("Time.getTicksPerSecond", [&](Host& h) {
        if (outTicks == nullptr) {
            return kResultHostError;
        }
        *outTicks = h.Clock().TicksPerSecond();
        return host_api::kResultOk;
    });
}

host_api::HostResult GetTicksPerAudioSample(float sampleRate, host_api::HostTime* outTicks) {
    return Forward("Time.getTicksPerAudioSample " + Number(sampleRate), [&](Host& h) {
        return outTicks == nullptr ? kResultHostError : h.Clock().TicksPerAudioSample(sampleRate, *outTicks);
    });
}

constexpr host_api::TimeSuite kTimeSuite{GetTicksPerSecond, nullptr, GetTicksPerAudioSample};

// Sequence render and pixel buffers.

host_api::HostResult MakeVideoRenderer(host_api::ExporterId exporterId, host_api::RendererId* outRenderer,
                                       host_api::HostTime ticksPerFrame) {
    return Forward("SequenceRender.makeVideoRenderer F=" + std::to_string(ticksPerFrame), [&](Host& h) {
        return outRenderer == nullptr ? kResultHostError
                                      : h.Video().MakeRenderer(exporterId, ticksPerFrame, *outRenderer);
    });
}

host_api::HostResult ReleaseVideoRenderer(host_api::ExporterId exporterId, host_api::RendererId renderer) {
    return Forward("SequenceRender.releaseVideoRenderer " + std::to_string(renderer),
                   [&](Host& h) { return h.Video().ReleaseRenderer(exporterId, renderer); });
}

host_api::HostResult RenderVideoFrame(host_api::RendererId renderer, host_api::HostTime time,
                                      const host_api::RenderParams* params, std::int32_t cacheFlags,
                                      std::uint32_t conformFormat, host_api::RenderResult* outResult) {
    std::string entry = "SequenceRender.renderVideoFrame t=" + std::to_string(time);
    if (params != nullptr) {
        entry += " " + std::to_string(params->width) + "x" + std::to_string(params->height);
    }
    return Forward(std::move(entry), [&](Host& h) {
        return h.Video().Render(renderer, time, params, cacheFlags, conformFormat, outResult);
    });
}

constexpr host_api::SequenceRenderSuite kSequenceRenderSuite{
    MakeVideoRenderer, ReleaseVideoRenderer,
    nullptr,           nullptr,
    nullptr,           nullptr,
    nullptr,           nullptr,
    nullptr,           nullptr,
    nullptr,           nullptr,
    nullptr,           RenderVideoFrame,
};

host_api::HostResult Dispose(host_api::PixelBufferHandle handle) {
    return Forward("PPix.dispose", [&](Host& h) { return h.PixelBuffers().Dispose(handle); });
}

host_api::HostResult GetPixels(host_api::PixelBufferHandle handle, std::int32_t access, char** outPixels) {
    return Forward("PPix.getPixels", [&](Host& h) { return h.PixelBuffers().GetPixels(handle, access, outPixels); });
}

host_api::HostResult GetRowBytes(host_api::PixelBufferHandle handle, std::int32_t* outRowBytes) {
    return Forward("PPix.getRowBytes", [&](Host& h) { return h.PixelBuffers().GetRowBytes(handle, outRowBytes); });
}

host_api::HostResult GetPixelFormat(host_api::PixelBufferHandle handle, std::uint32_t* outFormat) {
    return Forward("PPix.getPixelFormat", [&](Host& h) { return h.PixelBuffers().GetPixelFormat(handle, outFormat); });
}

constexpr host_api::PixelBufferSuite kPixelBufferSuite{Dispose,     GetPixels, nullptr,
                                                       GetRowBytes, nullptr,   GetPixelFormat};

// Sequence audio and audio conversion.

host_api::HostResult MakeAudioRenderer(host_api::ExporterId exporterId, host_api::HostTime startTime,
                                       std::int32_t channelType, std::int32_t sampleType, float sampleRate,
                                       host_api::RendererId* outRenderer) {
    return Forward("SequenceAudio.makeAudioRenderer start=" + std::to_string(startTime) +
                       " channels=" + std::to_string(channelType) + " type=" + std::to_string(sampleType) +
                       " rate=" + Number(sampleRate),
                   [&](Host& h) {
                       return outRenderer == nullptr ? kResultHostError
                                                     : h.Audio().MakeRenderer(exporterId, startTime, channelType,
                                                                              sampleType, sampleRate, *outRenderer);
                   });
}

host_api::HostResult ReleaseAudioRenderer(host_api::ExporterId exporterId, host_api::RendererId renderer) {
    return Forward("SequenceAudio.releaseAudioRenderer " + std::to_string(renderer),
                   [&](Host& h) { return h.Audio().ReleaseRenderer(exporterId, renderer); });
}

host_api::HostResult GetAudio(host_api::RendererId renderer, std::int32_t frameCount, float** channelBuffers,
                              std::int32_t flags) {
    return Forward("SequenceAudio.getAudio " + std::to_string(frameCount),
                   [&](Host& h) { return h.Audio().GetAudio(renderer, frameCount, channelBuffers, flags); });
}

host_api::HostResult GetMaxBlockSize(host_api::RendererId renderer, host_api::HostTime ticksPerFrame,
                                     std::int32_t* outFrames) {
    return Forward("SequenceAudio.getMaxBlockSize F=" + std::to_string(ticksPerFrame), [&](Host& h) {
        return outFrames == nullptr ? kResultHostError : h.Audio().GetMaxBlockSize(renderer, ticksPerFrame, *outFrames);
    });
}

constexpr host_api::SequenceAudioSuite kSequenceAudioSuite{MakeAudioRenderer, ReleaseAudioRenderer, GetAudio, nullptr,
                                                           GetMaxBlockSize};

host_api::HostResult ConvertFloatToInterleaved24(float** channelBuffers, void* outBytes, std::int32_t channelCount,
                                                 std::int32_t frames) {
    return Forward(
        "Audio.convertFloatToInterleaved24 " + std::to_string(frames) + "x" + std::to_string(channelCount),
        [&](Host& h) { return h.Audio().ConvertToInterleaved24(channelBuffers, outBytes, channelCount, frames); });
}

constexpr host_api::AudioSuite kAudioSuite{nullptr, nullptr, ConvertFloatToInterleaved24};

}  // namespace

void OfferSuites(Broker& broker) {
    broker.Offer(host_api::kMemorySuiteName, host_api::kMemorySuiteVersion, &kMemorySuite);
    broker.Offer(host_api::kExportParamSuiteName, host_api::kExportParamSuiteVersion, &kExportParamSuite);
    broker.Offer(host_api::kExportProgressSuiteName, host_api::kExportProgressSuiteVersion, &kExportProgressSuite);
    broker.Offer(host_api::kExportFileSuiteName, host_api::kExportFileSuiteVersion, &kExportFileSuite);
    broker.Offer(host_api::kExportInfoSuiteName, host_api::kExportInfoSuiteVersion, &kExportInfoSuite);
    broker.Offer(host_api::kAppInfoSuiteName, host_api::kAppInfoSuiteVersion, &kAppInfoSuite);
    broker.Offer(host_api::kTimeSuiteName, host_api::kTimeSuiteVersion, &kTimeSuite);
    broker.Offer(host_api::kSequenceRenderSuiteName, host_api::kSequenceRenderSuiteVersion, &kSequenceRenderSuite);
    broker.Offer(host_api::kPixelBufferSuiteName, host_api::kPixelBufferSuiteVersion, &kPixelBufferSuite);
    broker.Offer(host_api::kSequenceAudioSuiteName, host_api::kSequenceAudioSuiteVersion, &kSequenceAudioSuite);
    broker.Offer(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion, &kAudioSuite);
}

host_api::SuiteBroker BrokerFunctions() { return host_api::SuiteBroker{AcquireSuite, ReleaseSuite}; }

host_api::SuiteBroker* CurrentSuiteBroker() {
    Host* current = Host::Current();
    return current == nullptr ? nullptr : current->BrokerTable();
}

}  // namespace vantrel::hosting
