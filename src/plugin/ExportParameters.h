#pragma once
#include <cstdint>
#include <optional>

#include "base/Standard.h"
#include "export/ExporterInstance.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"

namespace vantrel::plugin {

/// The export settings the host stores and shows: their group tree, defaults, display names and value
/// lists. The host keeps the values; this class keeps nothing between selectors.
class ExportParameters {
public:
    ExportParameters(const exportjob::ExporterInstance& instance, host_api::ExporterId exporterId);

    /// Build the default parameters: sets the language column from the host's language, then adds the
    /// groups and parameters in display order. Without the parameter suite nothing is added; without
    /// the time suite the frame-rate parameter is left out, since its values are host ticks. Returns 0.
    [[nodiscard]] host_api::HostResult BuildDefaults();

    /// Post-process: names every group and parameter in the current language and rebuilds every value
    /// list from empty, so repeating it changes nothing. Returns 0.
    [[nodiscard]] host_api::HostResult PostProcess();

    /// A parameter changed: a new `Container` or `Resolution` choice is copied into the hidden width and height
    /// (the container at the resolution); a new `Standard` or `Resolution` keeps the frame rate, the sound and
    /// the encryption among those offered (24 fps, stereo and clear otherwise). After any of the three the host is
    /// asked to rebuild all parameters, whose lists follow them. Returns 0, or 7 without the parameter suite.
    [[nodiscard]] host_api::HostResult Changed(host_api::ParamChangedRecord& record);

private:
    struct SourceDefaults {
        std::int32_t width = 2048;
        std::int32_t height = 1080;
        std::int32_t fieldType = host_api::kFieldTypeProgressive;
    };

    void ChooseLanguageColumn() const;
    SourceDefaults ReadSourceDefaults() const;
    std::optional<host_api::HostTime> TicksPerSecond() const;
    void AddGroupsAndParams(const SourceDefaults& source, std::optional<host_api::HostTime> ticksPerSecond) const;
    void SetNames(bool withFrameRate) const;
    void RebuildLists(std::optional<host_api::HostTime> ticksPerSecond) const;
    void UpdatePictureSize(std::int32_t containerGroup) const;
    void KeepOfferedChoices() const;
    // The chosen standard and resolution, as the host holds them (Interop and 2K in a set without them).
    base::Standard Standard() const;
    bool FourK() const;

    const exportjob::ExporterInstance& _instance;
    host_api::ExporterId _exporterId;
};

}  // namespace vantrel::plugin
