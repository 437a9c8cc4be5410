#pragma once
#include <cstdint>

#include "host_api/StandardParams.h"
#include "host_api/Suites.h"

namespace vantrel::exportjob {

/// One per exporter instance: the host suites it acquired. Allocated zero-filled through the host's memory suite, so it
/// stays a
// plain record: a suite member is null when the host did not supply that suite.
struct ExporterInstance {
    host_api::SuiteBroker* suiteBroker;
    const host_api::MemorySuite* memorySuite;
    const host_api::ExportParamSuite* exportParamSuite;
    const host_api::ExportProgressSuite* exportProgressSuite;
    const host_api::ExportFileSuite* exportFileSuite;
    const host_api::ExportInfoSuite* exportInfoSuite;
    const host_api::PixelBufferSuite* pixelBufferSuite;
    const host_api::SequenceAudioSuite* sequenceAudioSuite;
    const host_api::AudioSuite* audioSuite;
    const host_api::SequenceRenderSuite* sequenceRenderSuite;
    const host_api::TimeSuite* timeSuite;
    const host_api::AppInfoSuite* appInfoSuite;
    std::int32_t videoRendererId;
};

}  // namespace vantrel::exportjob
