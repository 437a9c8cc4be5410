#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host_api/EntryPointSignature.h"
#include "host_api/HostResults.h"
#include "host_api/HostTypes.h"
#include "host_api/SelectorRecords.h"

namespace vantrel::hosting {

class Host;

struct StartupAnswer {
    host_api::HostResult result;
    host_api::ExporterInfoRecord info;  // zero-filled before the call
};

struct ParamChangedAnswer {
    host_api::HostResult result;
    bool rebuildAll;  // the record's flag, 0 before the call
};

struct SummaryAnswer {
    host_api::HostResult result;
    std::u16string video;  // empty when the plug-in wrote nothing
    std::u16string audio;
    std::u16string bitrate;
};

struct OutputSettingsAnswer {
    host_api::HostResult result;
    /// Output fields start with every byte 0xFF (an int32 reads -1), so unwritten ones show.
    host_api::OutputSettingsRecord record;
};

struct ExtensionAnswer {
    host_api::HostResult result;
    std::u16string extension;
};

/// Drives a plug-in's entry point through the selectors the way a host does, with the host's
/// standard parameters and records. One session is one exporter instance: BeginInstance keeps the
/// private data the plug-in stores, and later selectors pass it back. A session destroyed while its
/// instance is begun ends it.
class ExporterSession {
public:
    static constexpr host_api::ExporterId kDefaultExporterId = 1;

    ExporterSession(host_api::EntryPointFunction entryPoint, Host& host,
                    host_api::ExporterId exporterId = kDefaultExporterId);
    ~ExporterSession();
    ExporterSession(const ExporterSession&) = delete;
    ExporterSession& operator=(const ExporterSession&) = delete;

    [[nodiscard]] StartupAnswer Startup();
    [[nodiscard]] host_api::HostResult BeginInstance();
    [[nodiscard]] host_api::HostResult GenerateDefaultParams();
    [[nodiscard]] host_api::HostResult PostProcessParams();
    [[nodiscard]] ParamChangedAnswer ParamChanged(std::string_view paramId, std::int32_t groupIndex = 0);
    [[nodiscard]] SummaryAnswer GetParamSummary();
    [[nodiscard]] OutputSettingsAnswer QueryOutputSettings(bool exportVideo, bool exportAudio);
    [[nodiscard]] host_api::HostResult ParamButton(std::string_view paramId, std::int32_t groupIndex = 0);
    [[nodiscard]] ExtensionAnswer QueryFileExtension();
    /// Exports [startTicks, endTicks) to the host's output file.
    [[nodiscard]] host_api::HostResult Export(bool exportVideo, bool exportAudio, host_api::HostTime startTicks,
                                              host_api::HostTime endTicks);
    /// Ends the instance; the private data is forgotten whatever the result.
    [[nodiscard]] host_api::HostResult EndInstance();
    /// Any selector number with any record.
    [[nodiscard]] host_api::HostResult Select(std::int32_t selector, void* record, void* secondRecord = nullptr);

    host_api::ExporterId ExporterId() const { return _exporterId; }
    /// The instance's private data; null before BeginInstance and after EndInstance.
    void* PrivateData() const { return _privateData; }
    bool Begun() const { return _begun; }

private:
    template <typename Record>
    Record InstanceRecordFor() const;

    host_api::EntryPointFunction _entryPoint;
    Host& _host;
    host_api::ExporterId _exporterId;
    void* _privateData = nullptr;
    bool _begun = false;
};

}  // namespace vantrel::hosting
