#pragma once
#include <cstdint>

#include "host/ParamRecords.h"
#include "host/Suites.h"

// Building and reading the host's parameter-value records. Every record starts zero-filled, so the
// fields we do not name stay zero.
namespace vantrel::plugin {

host::ValueCell IntegerCell(std::int32_t value);
host::ValueCell FloatingCell(double value);
host::ValueCell TicksCell(host::HostTime ticksPerFrame);
host::ValueCell PairCell(std::int32_t first, std::int32_t second);
/// A cell of zeros: the value of a button, and both range cells of a parameter without a range.
host::ValueCell EmptyCell();

/// Parameter values of record version 1 with the given range, value and hidden flag; not disabled,
/// no private data.
host::ParamValues MakeParamValues(const host::ValueCell& minimum, const host::ValueCell& maximum,
                                  const host::ValueCell& value, bool hidden);

/// A parameter record of version 1 with flags 0; `id` is cut to 255 characters.
host::ParamRecord MakeParamRecord(const char* id, host::ParamType type, const host::ParamValues& values);

/// The host's values of parameter `paramId`; a refused call leaves its cells zero.
host::ParamValues ReadParamValues(const host::ExportParamSuite& suite, host::ExporterId exporterId,
                                  std::int32_t groupIndex, const char* paramId);

}  // namespace vantrel::plugin
