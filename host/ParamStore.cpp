#include "host/ParamStore.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "host/HostError.h"

namespace vantrel::hosting {
namespace {

// An identifier the host can keep: present, and terminated within its 256-byte field.
bool IsIdentifier(const char* id) {
    if (id == nullptr) {
        return false;
    }
    const std::size_t length = strnlen(id, host_api::kParamIdentifierBytes);
    return length > 0 && length < host_api::kParamIdentifierBytes;
}

host_api::ParamValues WithoutPrivateData(host_api::ParamValues values) {
    values.privateData = nullptr;
    values.privateDataSize = 0;
    return values;
}

}  // namespace

host_api::HostResult ParamStore::SetParamsVersion(std::int32_t version) {
    _version = version;
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::AddMultiGroup(std::int32_t& outGroupIndex) {
    outGroupIndex = _multiGroups++;
    return host_api::kResultOk;
}

bool ParamStore::IsKnownGroup(std::int32_t groupIndex, std::string_view id) const {
    if (groupIndex < 0 || groupIndex >= _multiGroups) {
        return false;
    }
    if (id == kRootGroupId) {
        return true;
    }
    const ParamGroup* group = FindGroup(id);
    return group != nullptr && group->groupIndex == groupIndex;
}

host_api::HostResult ParamStore::AddGroup(std::int32_t groupIndex, const char* parentId, const char* id,
                                          const char16_t* name, std::int32_t hidden, std::int32_t flag2,
                                          std::int32_t flag3) {
    if (!IsIdentifier(parentId) || !IsIdentifier(id) || name == nullptr || !IsKnownGroup(groupIndex, parentId) ||
        id == std::string_view(kRootGroupId) || FindGroup(id) != nullptr || FindParam(id) != nullptr) {
        return kResultHostError;
    }
    _groups.push_back(ParamGroup{groupIndex, parentId, id, name, hidden, flag2, flag3});
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::AddParam(std::int32_t groupIndex, const char* parentId,
                                          const host_api::ParamRecord& param) {
    if (!IsIdentifier(parentId) || !IsIdentifier(param.identifier) || !IsKnownGroup(groupIndex, parentId)) {
        return kResultHostError;
    }
    const std::string id(param.identifier);
    const std::int32_t privateSize = param.values.privateDataSize;
    if (id == kRootGroupId || FindGroup(id) != nullptr || FindParam(id) != nullptr || privateSize < 0) {
        return kResultHostError;
    }
    std::vector<std::byte> privateData(static_cast<std::size_t>(privateSize));
    if (param.values.privateData != nullptr) {
        std::memcpy(privateData.data(), param.values.privateData, privateData.size());
    }
    const host_api::ParamValues values = WithoutPrivateData(param.values);
    _paramIndex.emplace(id, _params.size());
    _params.push_back(
        ExportParam{groupIndex, parentId, id, param.type, param.flags, values, values, {}, {}, std::move(privateData)});
    return host_api::kResultOk;
}

ExportParam* ParamStore::Lookup(std::int32_t groupIndex, const char* id) {
    if (!IsIdentifier(id)) {
        return nullptr;
    }
    const auto found = _paramIndex.find(id);
    if (found == _paramIndex.end()) {
        return nullptr;
    }
    ExportParam& param = _params[found->second];
    return param.groupIndex == groupIndex ? &param : nullptr;
}

host_api::HostResult ParamStore::ReplaceValues(std::int32_t groupIndex, const char* id,
                                               const host_api::ParamValues& values) {
    ExportParam* param = Lookup(groupIndex, id);
    if (param == nullptr) {
        return kResultHostError;
    }
    param->values = WithoutPrivateData(values);
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::GetValues(std::int32_t groupIndex, const char* id, host_api::ParamValues& outValues) {
    ExportParam* param = Lookup(groupIndex, id);
    if (param == nullptr) {
        return kResultHostError;
    }
    outValues = param->values;
    outValues.privateData = param->privateData.empty() ? nullptr : param->privateData.data();
    outValues.privateDataSize = static_cast<std::int32_t>(param->privateData.size());
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::SetName(std::int32_t groupIndex, const char* id, const char16_t* name) {
    if (name == nullptr || !IsIdentifier(id)) {
        return kResultHostError;
    }
    if (ExportParam* param = Lookup(groupIndex, id)) {
        param->name = name;
        return host_api::kResultOk;
    }
    const auto group = std::find_if(_groups.begin(), _groups.end(), [&](const ParamGroup& candidate) {
        return candidate.id == id && candidate.groupIndex == groupIndex;
    });
    if (group == _groups.end()) {
        return kResultHostError;
    }
    group->name = name;
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::AddListEntry(std::int32_t groupIndex, const char* id, const host_api::ValueCell& value,
                                              const char16_t* label) {
    ExportParam* param = Lookup(groupIndex, id);
    if (param == nullptr || label == nullptr) {
        return kResultHostError;
    }
    param->list.push_back(ListEntry{value, label});
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::ClearList(std::int32_t groupIndex, const char* id) {
    ExportParam* param = Lookup(groupIndex, id);
    if (param == nullptr) {
        return kResultHostError;
    }
    param->list.clear();
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::GetPrivateData(std::int32_t groupIndex, const char* id, std::int32_t& ioSize,
                                                void* buffer) {
    ExportParam* param = Lookup(groupIndex, id);
    if (param == nullptr) {
        return kResultHostError;
    }
    const auto stored = static_cast<std::int32_t>(param->privateData.size());
    if (buffer == nullptr) {
        ioSize = stored;
        return host_api::kResultOk;
    }
    if (ioSize < 0) {
        return kResultHostError;
    }
    ioSize = std::min(ioSize, stored);
    std::memcpy(buffer, param->privateData.data(), static_cast<std::size_t>(ioSize));
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::SetPrivateData(std::int32_t groupIndex, const char* id, std::int32_t size,
                                                const void* buffer) {
    ExportParam* param = Lookup(groupIndex, id);
    if (param == nullptr || size < 0 || (size > 0 && buffer == nullptr)) {
        return kResultHostError;
    }
    const auto* bytes = static_cast<const std::byte*>(buffer);
    param->privateData.assign(bytes, bytes + size);
    return host_api::kResultOk;
}

host_api::HostResult ParamStore::SetParamOption(std::int32_t groupIndex, const char* id, std::int32_t option) {
    if (!IsIdentifier(id)) {
        return kResultHostError;
    }
    _options.push_back(ParamOption{groupIndex, id, option});
    return host_api::kResultOk;
}

ExportParam& ParamStore::Require(std::string_view id) {
    const auto found = _paramIndex.find(std::string(id));
    if (found == _paramIndex.end()) {
        throw std::out_of_range("ParamStore: no parameter " + std::string(id));
    }
    return _params[found->second];
}

void ParamStore::SetInt(std::string_view id, std::int32_t value) {
    host_api::ValueCell& cell = Require(id).values.value;
    cell = {};
    cell.intValue = value;
}

void ParamStore::SetDouble(std::string_view id, double value) {
    host_api::ValueCell& cell = Require(id).values.value;
    cell = {};
    cell.floatValue = value;
}

void ParamStore::SetTicks(std::string_view id, std::int64_t ticksPerFrame) {
    host_api::ValueCell& cell = Require(id).values.value;
    cell = {};
    cell.timeValue = ticksPerFrame;
}

void ParamStore::SetPair(std::string_view id, std::int32_t first, std::int32_t second) {
    host_api::ValueCell& cell = Require(id).values.value;
    cell = {};
    cell.pair.first = first;
    cell.pair.second = second;
}

void ParamStore::SetPrivateDataBytes(std::string_view id, std::vector<std::byte> bytes) {
    Require(id).privateData = std::move(bytes);
}

const ParamGroup* ParamStore::FindGroup(std::string_view id) const {
    const auto found =
        std::find_if(_groups.begin(), _groups.end(), [id](const ParamGroup& group) { return group.id == id; });
    return found == _groups.end() ? nullptr : &*found;
}

const ExportParam* ParamStore::FindParam(std::string_view id) const {
    const auto found = _paramIndex.find(std::string(id));
    return found == _paramIndex.end() ? nullptr : &_params[found->second];
}

const ExportParam& ParamStore::Param(std::string_view id) const {
    const ExportParam* param = FindParam(id);
    if (param == nullptr) {
        throw std::out_of_range("ParamStore: no parameter " + std::string(id));
    }
    return *param;
}

}  // namespace vantrel::hosting
