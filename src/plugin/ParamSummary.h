#pragma once
#include <string>

#include "export/ExporterInstance.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"

namespace vantrel::plugin {

/// The three summary lines the host shows under its export dialog, in the current language. Reads the chosen
/// settings back from the host and describes them. Needs the parameter and time suites; without either it
/// writes nothing.
class ParamSummary {
public:
    ParamSummary(const exportjob::ExporterInstance& instance, host_api::ExporterId exporterId);

    /// Fills the record's video, audio and bit-rate texts, such as "2048x1080 (1.0), 25.0 fps,
    /// Progressive, 2K, Interop" (the pixel aspect always 1.0, the field order always progressive; then the
    /// resolution of the picture size and the package's standard, and its encryption and subtitles when it has
    /// them), "48000 Hz, Stereo" and "Target 250 Mbps",
    /// each cut to 255 units. Returns 0.
    [[nodiscard]] host_api::HostResult Write(host_api::ParamSummaryRecord& record) const;

private:
    struct Texts {
        std::u16string video;
        std::u16string audio;
        std::u16string bitrate;
    };

    Texts Describe() const;

    const exportjob::ExporterInstance& _instance;
    host_api::ExporterId _exporterId;
};

}  // namespace vantrel::plugin
