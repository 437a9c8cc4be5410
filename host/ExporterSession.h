#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/EntryPoint.h"
#include "host/HostResults.h"
#include "host/HostTypes.h"
#include "host/SelectorRecords.h"

namespace vantrel::hosting {

class Host;

struct StartupAnswer {
    host::HostResult result;
    host::ExporterInfoRecord info;          // zero-filled before the call
};

struct ParamChangedAnswer {
    host::HostResult result;
    bool rebuildAll;                        // the record's flag, 0 before the call
};

struct SummaryAnswer {
    host::HostResult result;
    std::u16string video;                   // empty when the plug-in wrote nothing
    std::u16string audio;
    std::u16string bitrate;
};

struct OutputSettingsAnswer {
    host::HostResult result;
    /// Output fields start with every byte 0xFF (an int32 reads -1), so unwritten ones show.
    host::OutputSettingsRecord record;
};

struct ExtensionAnswer {
    host::HostResult result;
    std::u16string extension;
};

/// Drives a plug-in's entry point through the selectors the way a host does, with the host's
/// standard parameters and records. One session is one exporter instance: BeginInstance keeps the
/// private data the plug-in stores, and later selectors pass it back. A session destroyed while its
/// instance is begun ends it.
class ExporterSession {
public:
    static constexpr host::ExporterId kDefaultExporterId = 1;

    ExporterSession(host::EntryPointFunction entryPoint, Host& host,
                    host::ExporterId exporterId = kDefaultExporterId);
    ~ExporterSession();
    ExporterSession(const ExporterSession&) = delete;
    ExporterSession& operator=(const ExporterSession&) = delete;

    [[nodiscard]] StartupAnswer Startup();
    [[nodiscard]] host::HostResult BeginInstance();
    [[nodiscard]] host::HostResult GenerateDefaultParams();
    [[nodiscard]] host::HostResult PostProcessParams();
    [[nodiscard]] ParamChangedAnswer ParamChanged(std::string_view paramId, std::int32_t groupIndex = 0);
    [[nodiscard]] SummaryAnswer GetParamSummary();
    [[nodiscard]] OutputSettingsAnswer QueryOutputSettings(bool exportVideo, bool exportAudio);
    [[nodiscard]] host::HostResult ParamButton(std::string_view paramId, std::int32_t groupIndex = 0);
    [[nodiscard]] ExtensionAnswer QueryFileExtension();
    /// Exports [startTicks, endTicks) to the host's output file.
    [[nodiscard]] host::HostResult Export(bool exportVideo, bool exportAudio, host::HostTime startTicks,
                                          host::HostTime endTicks);
    /// Ends the instance; the private data is forgotten whatever the result.
    [[nodiscard]] host::HostResult EndInstance();
    /// Any selector number with any record.
    [[nodiscard]] host::HostResult Select(std::int32_t selector, void* record, void* secondRecord = nullptr);

    host::ExporterId ExporterId() const { return _exporterId; }
    /// The instance's private data; null before BeginInstance and after EndInstance.
    void* PrivateData() const { return _privateData; }
    bool Begun() const { return _begun; }

private:
    template <typename Record>
    Record InstanceRecordFor() const;

    host::EntryPointFunction _entryPoint;
    Host& _host;
    host::ExporterId _exporterId;
    void* _privateData = nullptr;
    bool _begun = false;
};

}  // namespace vantrel::hosting
