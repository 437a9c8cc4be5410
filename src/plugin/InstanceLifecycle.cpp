#include "plugin/InstanceLifecycle.h"

#include <new>
#include <type_traits>

#include <xercesc/util/PlatformUtils.hpp>

namespace vantrel::plugin {

namespace {

// The record lives in host memory and is freed without running a destructor.
static_assert(std::is_trivially_destructible_v<exportjob::ExporterInstance>);

// Suites 2 to 11, each with the name and version it is acquired and released under, in acquisition
// order. The memory suite is not among them: the record is allocated through it, so it comes first
// and goes last.
template <typename Visitor>
void ForEachSuiteAfterMemory(exportjob::ExporterInstance& instance, Visitor&& visit) {
    visit(host_api::kExportParamSuiteName, host_api::kExportParamSuiteVersion, instance.exportParamSuite);
    visit(host_api::kExportProgressSuiteName, host_api::kExportProgressSuiteVersion, instance.exportProgressSuite);
    visit(host_api::kExportFileSuiteName, host_api::kExportFileSuiteVersion, instance.exportFileSuite);
    visit(host_api::kExportInfoSuiteName, host_api::kExportInfoSuiteVersion, instance.exportInfoSuite);
    visit(host_api::kPixelBufferSuiteName, host_api::kPixelBufferSuiteVersion, instance.pixelBufferSuite);
    visit(host_api::kSequenceAudioSuiteName, host_api::kSequenceAudioSuiteVersion, instance.sequenceAudioSuite);
    visit(host_api::kAudioSuiteName, host_api::kAudioSuiteVersion, instance.audioSuite);
    visit(host_api::kSequenceRenderSuiteName, host_api::kSequenceRenderSuiteVersion, instance.sequenceRenderSuite);
    visit(host_api::kTimeSuiteName, host_api::kTimeSuiteVersion, instance.timeSuite);
    visit(host_api::kAppInfoSuiteName, host_api::kAppInfoSuiteVersion, instance.appInfoSuite);
}

host_api::SuiteBroker* BrokerOf(const host_api::StandardParams* standardParams) {
    if (standardParams == nullptr || standardParams->getSuiteBroker == nullptr) {
        return nullptr;
    }
    return standardParams->getSuiteBroker();
}

// A suite counts as present only when the host acquired it; a refusal leaves the member null.
template <typename Suite>
void Acquire(host_api::SuiteBroker& broker, const char* name, std::int32_t version, const Suite*& member) {
    const void* suite = nullptr;
    if (broker.acquireSuite(name, version, &suite) == host_api::kResultOk && suite != nullptr) {
        member = static_cast<const Suite*>(suite);
    }
}

// Gives back everything the record holds and frees it; returns the memory suite's release result.
host_api::HostResult ReleaseInstance(exportjob::ExporterInstance* instance) {
    host_api::SuiteBroker& broker = *instance->suiteBroker;
    ForEachSuiteAfterMemory(*instance, [&broker](const char* name, std::int32_t version, const auto*& member) {
        if (member != nullptr) {
            broker.releaseSuite(name, version);
            member = nullptr;
        }
    });
    const host_api::MemorySuite* memorySuite = instance->memorySuite;
    memorySuite->free(instance);
    return broker.releaseSuite(host_api::kMemorySuiteName, host_api::kMemorySuiteVersion);
}

}  // namespace

host_api::HostResult BeginInstance(const host_api::StandardParams* standardParams, host_api::InstanceRecord& record) {
    host_api::SuiteBroker* broker = BrokerOf(standardParams);
    if (broker == nullptr) {
        return host_api::kResultOutOfMemory;
    }
    const host_api::MemorySuite* memorySuite = nullptr;
    Acquire(*broker, host_api::kMemorySuiteName, host_api::kMemorySuiteVersion, memorySuite);
    if (memorySuite == nullptr) {
        return host_api::kResultOutOfMemory;
    }
    void* block = memorySuite->allocateCleared(static_cast<std::int32_t>(sizeof(exportjob::ExporterInstance)));
    if (block == nullptr) {
        broker->releaseSuite(host_api::kMemorySuiteName, host_api::kMemorySuiteVersion);
        return host_api::kResultOutOfMemory;
    }
    // The host's block is zero-filled already; value-initialising it makes every member null all the same.
    auto* instance = new (block) exportjob::ExporterInstance{};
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
        return host_api::kResultOutOfMemory;
    }
    record.privateData = instance;
    return host_api::kResultOk;
}

host_api::HostResult EndInstance(const host_api::StandardParams* standardParams, host_api::InstanceRecord& record) {
    auto* instance = static_cast<exportjob::ExporterInstance*>(record.privateData);
    if (instance == nullptr || BrokerOf(standardParams) == nullptr) {
        return host_api::kResultOk;
    }
    const host_api::HostResult result = ReleaseInstance(instance);
    xercesc::XMLPlatformUtils::Terminate();
    return result;
}

const exportjob::ExporterInstance& InstanceOf(const void* privateData) {
    static const exportjob::ExporterInstance withoutSuites{};
    return privateData != nullptr ? *static_cast<const exportjob::ExporterInstance*>(privateData) : withoutSuites;
}

}  // namespace vantrel::plugin
