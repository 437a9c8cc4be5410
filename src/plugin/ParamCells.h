#pragma once
#include <cstdint>

#include "host_api/ParamRecords.h"
#include "host_api/Suites.h"

// Building and reading the host's parameter-value records. Every record starts zero-filled, so the
// fields we do not name stay zero.
namespace vantrel::plugin {

host_api::ValueCell IntegerCell(std::int32_t value);
host_api::ValueCell FloatingCell(double value);
host_api::ValueCell TicksCell(host_api::HostTime ticksPerFrame);
host_api::ValueCell PairCell(std::int32_t first, std::int32_t second);
/// A cell of zeros: the value of a button, and both range cells of a parameter without a range.
host_api::ValueCell EmptyCell();

/// Parameter values of record version 1 with the given range, value and hidden flag; not disabled,
/// no private data.
host_api::ParamValues MakeParamValues(const host_api::ValueCell& minimum, const host_api::ValueCell& maximum,
                                      const host_api::ValueCell& value, bool hidden);

/// A parameter record of version 1 with flags 0; `id` is cut to 255 characters.
host_api::ParamRecord MakeParamRecord(const char* id, host_api::ParamType type, const host_api::ParamValues& values);

/// The host's values of parameter `paramId`; a refused call leaves its cells zero.
host_api::ParamValues ReadParamValues(const host_api::ExportParamSuite& suite, host_api::ExporterId exporterId,
                                      std::int32_t groupIndex, const char* paramId);

}  // namespace vantrel::plugin
