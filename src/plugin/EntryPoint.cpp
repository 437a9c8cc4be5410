#include "plugin/EntryPoint.h"

#include "export/ExportJob.h"
#include "host/HostResults.h"
#include "host/SelectorRecords.h"
#include "host/Selectors.h"
#include "mxf_exporter/exporter/Guard.h"
#include "plugin/ExportParameters.h"
#include "plugin/InstanceLifecycle.h"
#include "plugin/OutputSettings.h"
#include "plugin/ParamSummary.h"
#include "plugin/Registration.h"
#include "plugin/WebPageButton.h"
#include "plugin/WebPageOpener.h"

namespace vantrel::plugin {

namespace {

using host::Selector;

template <typename Record>
Record& RecordOf(void* record) {
    exporter::Guard::IsNotNull(record, "record");
    return *static_cast<Record*>(record);
}

host::HostResult Dispatch(std::int32_t selector, host::StandardParams* standardParams, void* record) {
    switch (static_cast<Selector>(selector)) {
        case Selector::Startup:
            return Startup(RecordOf<host::ExporterInfoRecord>(record));
        case Selector::BeginInstance:
            return BeginInstance(standardParams, RecordOf<host::InstanceRecord>(record));
        case Selector::GenerateDefaultParams: {
            const auto& instanceRecord = RecordOf<host::InstanceSelectorRecord>(record);
            return ExportParameters(InstanceOf(instanceRecord.privateData), instanceRecord.exporterId)
                .BuildDefaults();
        }
        case Selector::PostProcessParams: {
            const auto& instanceRecord = RecordOf<host::InstanceSelectorRecord>(record);
            return ExportParameters(InstanceOf(instanceRecord.privateData), instanceRecord.exporterId)
                .PostProcess();
        }
        case Selector::ParamChanged: {
            auto& changed = RecordOf<host::ParamChangedRecord>(record);
            return ExportParameters(InstanceOf(changed.privateData), changed.exporterId).Changed(changed);
        }
        case Selector::GetParamSummary: {
            auto& summary = RecordOf<host::ParamSummaryRecord>(record);
            return ParamSummary(InstanceOf(summary.privateData), summary.exporterId).Write(summary);
        }
        case Selector::ParamButton: {
            auto& button = RecordOf<host::ParamButtonRecord>(record);
            SystemWebPageOpener opener;
            return PressWebPageButton(InstanceOf(button.privateData), button, opener);
        }
        case Selector::EndInstance:
            return EndInstance(standardParams, RecordOf<host::InstanceRecord>(record));
        case Selector::Export:
            return exportjob::RunExport(standardParams, &RecordOf<host::ExportRecord>(record));
        case Selector::QueryFileExtension:
            return QueryFileExtension(RecordOf<host::FileExtensionRecord>(record));
        case Selector::QueryOutputSettings: {
            auto& output = RecordOf<host::OutputSettingsRecord>(record);
            return OutputSettings(InstanceOf(output.privateData), output.exporterId).Write(output);
        }
        case Selector::Accepted14:
            return host::kResultOk;
    }
    return host::kResultUnsupported;
}

}  // namespace

}  // namespace vantrel::plugin

extern "C" std::int32_t xSDKExport(std::int32_t selector, vantrel::host::StandardParams* standardParams,
                                   void* record, void* /*secondRecord*/) {
    try {
        return vantrel::plugin::Dispatch(selector, standardParams, record);
    } catch (...) {
        // What can still fail here is the host's side: a record missing, or memory for our texts.
        return vantrel::host::kResultOutOfMemory;
    }
}
