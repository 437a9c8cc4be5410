#pragma once
#include <cstdint>

#include "host/StandardParams.h"
#include "host/Suites.h"

namespace vantrel::plugin {

// One per exporter instance. Allocated zero-filled through the host's memory suite, so it stays a
// plain record: a suite member is null when the host did not supply that suite.
struct ExporterInstance {
    host::SuiteBroker* suiteBroker;
    const host::MemorySuite* memorySuite;
    const host::ExportParamSuite* exportParamSuite;
    const host::ExportProgressSuite* exportProgressSuite;
    const host::ExportFileSuite* exportFileSuite;
    const host::ExportInfoSuite* exportInfoSuite;
    const host::PixelBufferSuite* pixelBufferSuite;
    const host::SequenceAudioSuite* sequenceAudioSuite;
    const host::AudioSuite* audioSuite;
    const host::SequenceRenderSuite* sequenceRenderSuite;
    const host::TimeSuite* timeSuite;
    const host::AppInfoSuite* appInfoSuite;
    std::int32_t videoRendererId;
};

}  // namespace vantrel::plugin
