/*
 * Turns the host's numbered calls into typed calls on the plug-in's handlers. The exported
 * function passes the selector to a dispatcher, which casts the untyped record to the type that
 * selector implies and finds the instance through the record's private data. Handlers such as
 * ExportParameters are built anew for a call and dropped after it, so what must last lives in the
 * instance or with the host. Result codes go back unchanged, and exceptions become a result code
 * at the boundary.
 */
#include "plugin/EntryPoint.h"

#include "base/Guard.h"
#include "export/ExportJob.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"
#include "host_api/Selectors.h"
#include "plugin/ExportParameters.h"
#include "plugin/InstanceLifecycle.h"
#include "plugin/OutputSettings.h"
#include "plugin/ParamSummary.h"
#include "plugin/Registration.h"
#include "plugin/WebPageButton.h"
#include "plugin/WebPageOpener.h"

namespace vantrel::plugin {

namespace {

using host_api::Selector;

// The cast is unchecked: the record's type follows from the selector alone, so a case must name
// the type the host sends with it. The null check comes first because a reference is formed from
// the pointer.
template <typename Record>
Record& RecordOf(void* record) {
    base::Guard::IsNotNull(record, "record");
    return *static_cast<Record*>(record);
}

host_api::HostResult Dispatch(std::int32_t selector, host_api::StandardParams* standardParams, void* record) {
    // A number without a case here falls past the switch to the unsupported result.
    switch (static_cast<Selector>(selector)) {
        case Selector::Startup:
            return Startup(RecordOf<host_api::ExporterInfoRecord>(record));
        case Selector::BeginInstance:
            return BeginInstance(standardParams, RecordOf<host_api::InstanceRecord>(record));
        case Selector::GenerateDefaultParams: {
            const auto& instanceRecord = RecordOf<host_api::InstanceSelectorRecord>(record);
            return ExportParameters(InstanceOf(instanceRecord.privateData), instanceRecord.exporterId).BuildDefaults();
        }
        case Selector::PostProcessParams: {
            const auto& instanceRecord = RecordOf<host_api::InstanceSelectorRecord>(record);
            return ExportParameters(InstanceOf(instanceRecord.privateData), instanceRecord.exporterId).PostProcess();
        }
        case Selector::ParamChanged: {
            auto& changed = RecordOf<host_api::ParamChangedRecord>(record);
            return ExportParameters(InstanceOf(changed.privateData), changed.exporterId).Changed(changed);
        }
        case Selector::GetParamSummary: {
            auto& summary = RecordOf<host_api::ParamSummaryRecord>(record);
            return ParamSummary(InstanceOf(summary.privateData), summary.exporterId).Write(summary);
        }
        case Selector::ParamButton: {
            auto& button = RecordOf<host_api::ParamButtonRecord>(record);
            SystemWebPageOpener opener;
            return PressWebPageButton(InstanceOf(button.privateData), button, opener);
        }
        case Selector::EndInstance:
            return EndInstance(standardParams, RecordOf<host_api::InstanceRecord>(record));
        case Selector::Export:
            // Going through RecordOf and taking the address again gives RunExport a pointer
            // already checked for null.
            return exportjob::RunExport(standardParams, &RecordOf<host_api::ExportRecord>(record));
        case Selector::QueryFileExtension:
            return QueryFileExtension(RecordOf<host_api::FileExtensionRecord>(record));
        case Selector::QueryOutputSettings: {
            auto& output = RecordOf<host_api::OutputSettingsRecord>(record);
            return OutputSettings(InstanceOf(output.privateData), output.exporterId).Write(output);
        }
        // Answers without reading the record, so a null one does not matter here.
        case Selector::Accepted14:
            return host_api::kResultOk;
    }
    return host_api::kResultUnsupported;
}

}  // namespace

}  // namespace vantrel::plugin

extern "C" std::int32_t xSDKExport(std::int32_t selector, vantrel::host_api::StandardParams* standardParams,
                                   void* record, void* /*secondRecord*/) {
    // The caller is the host, across a C interface, so an exception must not travel past this
    // function.
    try {
        return vantrel::plugin::Dispatch(selector, standardParams, record);
    } catch (...) {
        // What can still fail here is the host's side: a record missing, or memory for our texts.
        return vantrel::host_api::kResultOutOfMemory;
    }
}
