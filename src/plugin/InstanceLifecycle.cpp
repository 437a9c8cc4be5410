#include "plugin/InstanceLifecycle.h"

#include <new>
#include <type_traits>

#include <xercesc/util/PlatformUtils.hpp>

namespace vantrel::plugin {

namespace {

// The record lives in host memory and is freed without running a destructor.
static_assert(std::is_trivially_destructible_v<ExporterInstance>);

// Suites 2 to 11, each with the name and version it is acquired and released under, in acquisition
// order. The memory suite is not among them: the record is allocated through it, so it comes first
// and goes last.
template <typename Visitor>
void ForEachSuiteAfterMemory(ExporterInstance& instance, Visitor&& visit) {
    visit(host::kExportParamSuiteName, host::kExportParamSuiteVersion, instance.exportParamSuite);
    visit(host::kExportProgressSuiteName, host::kExportProgressSuiteVersion, instance.exportProgressSuite);
    visit(host::kExportFileSuiteName, host::kExportFileSuiteVersion, instance.exportFileSuite);
    visit(host::kExportInfoSuiteName, host::kExportInfoSuiteVersion, instance.exportInfoSuite);
    visit(host::kPixelBufferSuiteName, host::kPixelBufferSuiteVersion, instance.pixelBufferSuite);
    visit(host::kSequenceAudioSuiteName, host::kSequenceAudioSuiteVersion, instance.sequenceAudioSuite);
    visit(host::kAudioSuiteName, host::kAudioSuiteVersion, instance.audioSuite);
    visit(host::kSequenceRenderSuiteName, host::kSequenceRenderSuiteVersion, instance.sequenceRenderSuite);
    visit(host::kTimeSuiteName, host::kTimeSuiteVersion, instance.timeSuite);
    visit(host::kAppInfoSuiteName, host::kAppInfoSuiteVersion, instance.appInfoSuite);
}

host::SuiteBroker* BrokerOf(const host::StandardParams* standardParams) {
    if (standardParams == nullptr || standardParams->getSuiteBroker == nullptr) {
        return nullptr;
    }
    return standardParams->getSuiteBroker();
}

// A suite counts as present only when the host acquired it; a refusal leaves the member null.
template <typename Suite>
void Acquire(host::SuiteBroker& broker, const char* name, std::int32_t version, const Suite*& member) {
    const void* suite = nullptr;
    if (broker.acquireSuite(name, version, &suite) == host::kResultOk && suite != nullptr) {
        member = static_cast<const Suite*>(suite);
    }
}

// Gives back everything the record holds and frees it; returns the memory suite's release result.
host::HostResult ReleaseInstance(ExporterInstance* instance) {
    host::SuiteBroker& broker = *instance->suiteBroker;
    ForEachSuiteAfterMemory(*instance,
                            [&broker](const char* name, std::int32_t version, const auto*& member) {
                                if (member != nullptr) {
                                    broker.releaseSuite(name, version);
                                    member = nullptr;
                                }
                            });
    const host::MemorySuite* memorySuite = instance->memorySuite;
    memorySuite->free(instance);
    return broker.releaseSuite(host::kMemorySuiteName, host::kMemorySuiteVersion);
}

}  // namespace

host::HostResult BeginInstance(const host::StandardParams* standardParams, host::InstanceRecord& record) {
    host::SuiteBroker* broker = BrokerOf(standardParams);
    if (broker == nullptr) {
        return host::kResultOutOfMemory;
    }
    const host::MemorySuite* memorySuite = nullptr;
    Acquire(*broker, host::kMemorySuiteName, host::kMemorySuiteVersion, memorySuite);
    if (memorySuite == nullptr) {
        return host::kResultOutOfMemory;
    }
    void* block = memorySuite->allocateCleared(static_cast<std::int32_t>(sizeof(ExporterInstance)));
    if (block == nullptr) {
        broker->releaseSuite(host::kMemorySuiteName, host::kMemorySuiteVersion);
        return host::kResultOutOfMemory;
    }
    // The host's block is zero-filled already; value-initialising it makes every member null all the same.
    auto* instance = new (block) ExporterInstance{};
    instance->suiteBroker = broker;
    instance->memorySuite = memorySuite;
    ForEachSuiteAfterMemory(*instance, [broker](const char* name, std::int32_t version, auto& member) {
        Acquire(*broker, name, version, member);
    });
    try {
        // Counted by the library, so overlapping instances each hold one initialisation.
        xercesc::XMLPlatformUtils::Initialize("en_US");
    } catch (...) {
        ReleaseInstance(instance);
        return host::kResultOutOfMemory;
    }
    record.privateData = instance;
    return host::kResultOk;
}

host::HostResult EndInstance(const host::StandardParams* standardParams, host::InstanceRecord& record) {
    auto* instance = static_cast<ExporterInstance*>(record.privateData);
    if (instance == nullptr || BrokerOf(standardParams) == nullptr) {
        return host::kResultOk;
    }
    const host::HostResult result = ReleaseInstance(instance);
    xercesc::XMLPlatformUtils::Terminate();
    return result;
}

const ExporterInstance& InstanceOf(const void* privateData) {
    static const ExporterInstance withoutSuites{};
    return privateData != nullptr ? *static_cast<const ExporterInstance*>(privateData) : withoutSuites;
}

}  // namespace vantrel::plugin
