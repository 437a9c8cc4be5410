#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host_api/HostResults.h"
#include "host_api/ParamRecords.h"

namespace vantrel::hosting {

/// A group of the export dialog, as added.
struct ParamGroup {
    std::int32_t groupIndex;  // the multi-group it belongs to
    std::string parentId;
    std::string id;
    std::u16string name;  // as added, then as last set
    std::int32_t hidden;
    std::int32_t flag2;
    std::int32_t flag3;
};

/// One entry of a parameter's value list.
struct ListEntry {
    host_api::ValueCell value;
    std::u16string label;
};

/// A parameter as the host stores it.
struct ExportParam {
    std::int32_t groupIndex;
    std::string parentId;
    std::string id;
    host_api::ParamType type;
    std::int32_t flags;
    host_api::ParamValues defaults;  // the values it was added with
    host_api::ParamValues values;    // current; its private-data pointer is not kept
    std::u16string name;             // empty until set
    std::vector<ListEntry> list;
    std::vector<std::byte> privateData;
};

/// A call of the parameter option operation (position 17), kept whether or not the parameter
/// exists yet.
struct ParamOption {
    std::int32_t groupIndex;
    std::string id;
    std::int32_t option;
};

/// The export parameters the way a host holds them: multi-groups, groups and parameters by
/// identifier, in the order added (the dialog's order), with display names, value lists, values and
/// private data. Identifiers are unique over groups and parameters. Group and parameter lookups
/// take the group index they were added with; the root group `kRootGroupId` always exists.
class ParamStore {
public:
    static constexpr const char* kRootGroupId = "YMOXTopParamGroup";

    // The suite's operations. Unknown identifiers, unknown group indexes, duplicates and null
    // arguments are refused with kResultHostError and change nothing.
    [[nodiscard]] host_api::HostResult SetParamsVersion(std::int32_t version);
    /// The new multi-group's index, counting from 0.
    [[nodiscard]] host_api::HostResult AddMultiGroup(std::int32_t& outGroupIndex);
    [[nodiscard]] host_api::HostResult AddGroup(std::int32_t groupIndex, const char* parentId, const char* id,
                                                const char16_t* name, std::int32_t hidden, std::int32_t flag2,
                                                std::int32_t flag3);
    /// Keeps the record's values as the defaults and the current values. Private data: the
    /// record's `privateDataSize` bytes, copied from its pointer, or zero bytes when it is null.
    [[nodiscard]] host_api::HostResult AddParam(std::int32_t groupIndex, const char* parentId,
                                                const host_api::ParamRecord& param);
    /// Replaces the whole values record except its private data.
    [[nodiscard]] host_api::HostResult ReplaceValues(std::int32_t groupIndex, const char* id,
                                                     const host_api::ParamValues& values);
    /// The current values; the private-data pointer and size describe the stored private data.
    [[nodiscard]] host_api::HostResult GetValues(std::int32_t groupIndex, const char* id,
                                                 host_api::ParamValues& outValues);
    /// Names a group or a parameter.
    [[nodiscard]] host_api::HostResult SetName(std::int32_t groupIndex, const char* id, const char16_t* name);
    [[nodiscard]] host_api::HostResult AddListEntry(std::int32_t groupIndex, const char* id,
                                                    const host_api::ValueCell& value, const char16_t* label);
    [[nodiscard]] host_api::HostResult ClearList(std::int32_t groupIndex, const char* id);
    /// Without a buffer: ioSize receives the stored size. With one: copies at most ioSize bytes,
    /// and ioSize receives the number copied.
    [[nodiscard]] host_api::HostResult GetPrivateData(std::int32_t groupIndex, const char* id, std::int32_t& ioSize,
                                                      void* buffer);
    [[nodiscard]] host_api::HostResult SetPrivateData(std::int32_t groupIndex, const char* id, std::int32_t size,
                                                      const void* buffer);
    /// Recorded; no effect on the stored parameters.
    [[nodiscard]] host_api::HostResult SetParamOption(std::int32_t groupIndex, const char* id, std::int32_t option);

    // Direct setters, as a user changing the dialog would; each throws std::out_of_range for an
    // unknown parameter.
    void SetInt(std::string_view id, std::int32_t value);
    void SetDouble(std::string_view id, double value);
    void SetTicks(std::string_view id, std::int64_t ticksPerFrame);
    void SetPair(std::string_view id, std::int32_t first, std::int32_t second);
    void SetPrivateDataBytes(std::string_view id, std::vector<std::byte> bytes);

    // Readers.
    std::int32_t MultiGroupCount() const { return _multiGroups; }
    const std::vector<ParamGroup>& Groups() const { return _groups; }
    const std::vector<ExportParam>& Params() const { return _params; }
    const ParamGroup* FindGroup(std::string_view id) const;
    const ExportParam* FindParam(std::string_view id) const;
    /// Throws std::out_of_range for an unknown parameter.
    const ExportParam& Param(std::string_view id) const;
    std::optional<std::int32_t> ParamsVersion() const { return _version; }
    const std::vector<ParamOption>& Options() const { return _options; }

private:
    ExportParam* Lookup(std::int32_t groupIndex, const char* id);
    ExportParam& Require(std::string_view id);
    bool IsKnownGroup(std::int32_t groupIndex, std::string_view id) const;

    std::int32_t _multiGroups = 0;
    std::vector<ParamGroup> _groups;
    std::vector<ExportParam> _params;
    std::unordered_map<std::string, std::size_t> _paramIndex;
    std::vector<ParamOption> _options;
    std::optional<std::int32_t> _version;
};

}  // namespace vantrel::hosting
