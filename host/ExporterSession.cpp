#include "host/ExporterSession.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "host/Host.h"
#include "host_api/Selectors.h"

namespace vantrel::hosting {
namespace {

std::u16string FieldText(const char16_t (&field)[host_api::kHostTextUnits]) {
    std::size_t length = 0;
    while (length < host_api::kHostTextUnits && field[length] != u'\0') {
        ++length;
    }
    return std::u16string(field, length);
}

template <std::size_t N>
void CopyIdentifier(std::string_view id, char (&field)[N]) {
    const std::size_t length = std::min(id.size(), N - 1);
    std::memcpy(field, id.data(), length);
    field[length] = '\0';
}

std::int32_t SelectorNumber(host_api::Selector selector) { return static_cast<std::int32_t>(selector); }

}  // namespace

ExporterSession::ExporterSession(host_api::EntryPointFunction entryPoint, Host& host, host_api::ExporterId exporterId)
    : _entryPoint(entryPoint), _host(host), _exporterId(exporterId) {}

ExporterSession::~ExporterSession() {
    if (_begun) {
        (void)EndInstance();
    }
}

host_api::HostResult ExporterSession::Select(std::int32_t selector, void* record, void* secondRecord) {
    return _entryPoint(selector, _host.Standard(), record, secondRecord);
}

template <typename Record>
Record ExporterSession::InstanceRecordFor() const {
    Record record{};
    record.exporterId = _exporterId;
    record.privateData = _privateData;
    return record;
}

StartupAnswer ExporterSession::Startup() {
    StartupAnswer answer{};
    answer.result = Select(SelectorNumber(host_api::Selector::Startup), &answer.info);
    return answer;
}

host_api::HostResult ExporterSession::BeginInstance() {
    host_api::InstanceRecord record{};
    record.exporterId = _exporterId;
    const host_api::HostResult result = Select(SelectorNumber(host_api::Selector::BeginInstance), &record);
    _privateData = record.privateData;
    _begun = result == host_api::kResultOk;
    return result;
}

host_api::HostResult ExporterSession::GenerateDefaultParams() {
    auto record = InstanceRecordFor<host_api::InstanceSelectorRecord>();
    return Select(SelectorNumber(host_api::Selector::GenerateDefaultParams), &record);
}

host_api::HostResult ExporterSession::PostProcessParams() {
    auto record = InstanceRecordFor<host_api::InstanceSelectorRecord>();
    return Select(SelectorNumber(host_api::Selector::PostProcessParams), &record);
}

ParamChangedAnswer ExporterSession::ParamChanged(std::string_view paramId, std::int32_t groupIndex) {
    auto record = InstanceRecordFor<host_api::ParamChangedRecord>();
    record.groupIndex = groupIndex;
    CopyIdentifier(paramId, record.changedParamId);
    const host_api::HostResult result = Select(SelectorNumber(host_api::Selector::ParamChanged), &record);
    return ParamChangedAnswer{result, record.rebuildAllParams != 0};
}

SummaryAnswer ExporterSession::GetParamSummary() {
    auto record = InstanceRecordFor<host_api::ParamSummaryRecord>();
    const host_api::HostResult result = Select(SelectorNumber(host_api::Selector::GetParamSummary), &record);
    return SummaryAnswer{result, FieldText(record.videoSummary), FieldText(record.audioSummary),
                         FieldText(record.bitrateSummary)};
}

OutputSettingsAnswer ExporterSession::QueryOutputSettings(bool exportVideo, bool exportAudio) {
    auto record = InstanceRecordFor<host_api::OutputSettingsRecord>();
    // Every output field, from the width to the end of the record, starts as 0xFF bytes.
    constexpr std::size_t kOutputs = offsetof(host_api::OutputSettingsRecord, width);
    std::memset(reinterpret_cast<std::uint8_t*>(&record) + kOutputs, 0xFF, sizeof record - kOutputs);
    record.exportVideo = exportVideo ? 1 : 0;
    record.exportAudio = exportAudio ? 1 : 0;
    const host_api::HostResult result = Select(SelectorNumber(host_api::Selector::QueryOutputSettings), &record);
    return OutputSettingsAnswer{result, record};
}

host_api::HostResult ExporterSession::ParamButton(std::string_view paramId, std::int32_t groupIndex) {
    auto record = InstanceRecordFor<host_api::ParamButtonRecord>();
    record.groupIndex = groupIndex;
    CopyIdentifier(paramId, record.buttonParamId);
    return Select(SelectorNumber(host_api::Selector::ParamButton), &record);
}

ExtensionAnswer ExporterSession::QueryFileExtension() {
    auto record = InstanceRecordFor<host_api::FileExtensionRecord>();
    const host_api::HostResult result = Select(SelectorNumber(host_api::Selector::QueryFileExtension), &record);
    return ExtensionAnswer{result, FieldText(record.extension)};
}

host_api::HostResult ExporterSession::Export(bool exportVideo, bool exportAudio, host_api::HostTime startTicks,
                                             host_api::HostTime endTicks) {
    auto record = InstanceRecordFor<host_api::ExportRecord>();
    record.exportVideo = exportVideo ? 1 : 0;
    record.exportAudio = exportAudio ? 1 : 0;
    record.startTime = startTicks;
    record.endTime = endTicks;
    record.fileObject = OutputFile::kFileObject;
    return Select(SelectorNumber(host_api::Selector::Export), &record);
}

host_api::HostResult ExporterSession::EndInstance() {
    host_api::InstanceRecord record{};
    record.exporterId = _exporterId;
    record.privateData = _privateData;
    const host_api::HostResult result = Select(SelectorNumber(host_api::Selector::EndInstance), &record);
    _privateData = nullptr;
    _begun = false;
    return result;
}

}  // namespace vantrel::hosting
