#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/Standard.h"
#include "export/ExportJob.h"
#include "export/ExporterInstance.h"
#include "export/HostParameters.h"
#include "export/PackageEncryption.h"
#include "host_api/SelectorRecords.h"
#include "packaging/CompositionSettings.h"

namespace vantrel::exportjob {

/// The settings of one export, read from the host and checked before anything is written.
struct ExportSettings {
    host_api::HostTime ticksPerSecond = 0;  // T
    host_api::HostTime ticksPerFrame = 0;   // F
    std::int64_t rateNumerator = 0;         // T / gcd(T, F)
    std::int64_t rateDenominator = 0;       // F / gcd(T, F)
    std::int32_t width = 0;
    std::int32_t height = 0;
    double audioRate = 0;
    std::int32_t channelType = 0;
    std::int32_t channelCount = 0;
    host_api::HostTime ticksPerSample = 0;
    std::int32_t quality = 0;  // the quality index of every frame
    std::size_t threads = 1;   // frames encoded at once
    bool resume = false;       // continue the interrupted export in the package directory
    base::Standard standard = base::Standard::Interop;
    bool encrypt = false;  // encrypt the track files and sign the documents (SMPTE only)
    packaging::CompositionSettings composition = {};
};

class ResumeJournal;

/// What the passes of one export share.
struct ExportContext {
    const host_api::ExportRecord& record;
    exportjob::ExporterInstance& instance;
    HostParameters parameters;
    const ExportComponents& components;
    ExportSettings settings;
    const PackageEncryption* encryption = nullptr;  // set for an encrypted export
    ResumeJournal* journal = nullptr;               // set once the package directory is there
};

}  // namespace vantrel::exportjob
