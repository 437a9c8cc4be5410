#pragma once
#include "export/ExporterInstance.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"

namespace vantrel::plugin {

/// Tells the host what the export will produce: the picture outputs when video is exported, the sound
/// outputs when audio is, and always an estimated data rate.
class OutputSettings {
public:
    OutputSettings(const exportjob::ExporterInstance& instance, host_api::ExporterId exporterId);

    /// Fills the record from the parameters. The estimate is the uncompressed rate, 4 bytes per pixel
    /// and 4 per audio sample, in kilobits per second, worked out in 64 bits and clamped to the record's
    /// unsigned 32-bit field. Needs the parameter suite, and the time suite when video is exported;
    /// without them nothing is written. Returns 0.
    [[nodiscard]] host_api::HostResult Write(host_api::OutputSettingsRecord& record) const;

private:
    const exportjob::ExporterInstance& _instance;
    host_api::ExporterId _exporterId;
};

}  // namespace vantrel::plugin
