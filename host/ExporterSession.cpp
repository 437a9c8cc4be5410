#include "host/ExporterSession.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "host/Host.h"
#include "host/Selectors.h"

namespace vantrel::hosting {
namespace {

std::u16string FieldText(const char16_t (&field)[host::kHostTextUnits]) {
    std::size_t length = 0;
    while (length < host::kHostTextUnits && field[length] != u'\0') {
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

std::int32_t SelectorNumber(host::Selector selector) {
    return static_cast<std::int32_t>(selector);
}

}  // namespace

ExporterSession::ExporterSession(host::EntryPointFunction entryPoint, Host& host, host::ExporterId exporterId)
    : _entryPoint(entryPoint), _host(host), _exporterId(exporterId) {}

ExporterSession::~ExporterSession() {
    if (_begun) {
        (void)EndInstance();
    }
}

host::HostResult ExporterSession::Select(std::int32_t selector, void* record, void* secondRecord) {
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
    answer.result = Select(SelectorNumber(host::Selector::Startup), &answer.info);
    return answer;
}

host::HostResult ExporterSession::BeginInstance() {
    host::InstanceRecord record{};
    record.exporterId = _exporterId;
    const host::HostResult result = Select(SelectorNumber(host::Selector::BeginInstance), &record);
    _privateData = record.privateData;
    _begun = result == host::kResultOk;
    return result;
}

host::HostResult ExporterSession::GenerateDefaultParams() {
    auto record = InstanceRecordFor<host::InstanceSelectorRecord>();
    return Select(SelectorNumber(host::Selector::GenerateDefaultParams), &record);
}

host::HostResult ExporterSession::PostProcessParams() {
    auto record = InstanceRecordFor<host::InstanceSelectorRecord>();
    return Select(SelectorNumber(host::Selector::PostProcessParams), &record);
}

ParamChangedAnswer ExporterSession::ParamChanged(std::string_view paramId, std::int32_t groupIndex) {
    auto record = InstanceRecordFor<host::ParamChangedRecord>();
    record.groupIndex = groupIndex;
    CopyIdentifier(paramId, record.changedParamId);
    const host::HostResult result = Select(SelectorNumber(host::Selector::ParamChanged), &record);
    return ParamChangedAnswer{result, record.rebuildAllParams != 0};
}

SummaryAnswer ExporterSession::GetParamSummary() {
    auto record = InstanceRecordFor<host::ParamSummaryRecord>();
    const host::HostResult result = Select(SelectorNumber(host::Selector::GetParamSummary), &record);
    return SummaryAnswer{result, FieldText(record.videoSummary), FieldText(record.audioSummary),
                         FieldText(record.bitrateSummary)};
}

OutputSettingsAnswer ExporterSession::QueryOutputSettings(bool exportVideo, bool exportAudio) {
    auto record = InstanceRecordFor<host::OutputSettingsRecord>();
    // Every output field, from the width to the end of the record, starts as 0xFF bytes.
    constexpr std::size_t kOutputs = offsetof(host::OutputSettingsRecord, width);
    std::memset(reinterpret_cast<std::uint8_t*>(&record) + kOutputs, 0xFF, sizeof record - kOutputs);
    record.exportVideo = exportVideo ? 1 : 0;
    record.exportAudio = exportAudio ? 1 : 0;
    const host::HostResult result = Select(SelectorNumber(host::Selector::QueryOutputSettings), &record);
    return OutputSettingsAnswer{result, record};
}

host::HostResult ExporterSession::ParamButton(std::string_view paramId, std::int32_t groupIndex) {
    auto record = InstanceRecordFor<host::ParamButtonRecord>();
    record.groupIndex = groupIndex;
    CopyIdentifier(paramId, record.buttonParamId);
    return Select(SelectorNumber(host::Selector::ParamButton), &record);
}

ExtensionAnswer ExporterSession::QueryFileExtension() {
    auto record = InstanceRecordFor<host::FileExtensionRecord>();
    const host::HostResult result = Select(SelectorNumber(host::Selector::QueryFileExtension), &record);
    return ExtensionAnswer{result, FieldText(record.extension)};
}

host::HostResult ExporterSession::Export(bool exportVideo, bool exportAudio, host::HostTime startTicks,
                                         host::HostTime endTicks) {
    auto record = InstanceRecordFor<host::ExportRecord>();
    record.exportVideo = exportVideo ? 1 : 0;
    record.exportAudio = exportAudio ? 1 : 0;
    record.startTime = startTicks;
    record.endTime = endTicks;
    record.fileObject = OutputFile::kFileObject;
    return Select(SelectorNumber(host::Selector::Export), &record);
}

host::HostResult ExporterSession::EndInstance() {
    host::InstanceRecord record{};
    record.exporterId = _exporterId;
    record.privateData = _privateData;
    const host::HostResult result = Select(SelectorNumber(host::Selector::EndInstance), &record);
    _privateData = nullptr;
    _begun = false;
    return result;
}

}  // namespace vantrel::hosting
