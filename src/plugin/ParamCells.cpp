#include "plugin/ParamCells.h"

#include <cstring>

namespace vantrel::plugin {

host::ValueCell EmptyCell() {
    host::ValueCell cell;
    std::memset(&cell, 0, sizeof cell);
    return cell;
}

host::ValueCell IntegerCell(std::int32_t value) {
    host::ValueCell cell = EmptyCell();
    cell.intValue = value;
    return cell;
}

host::ValueCell FloatingCell(double value) {
    host::ValueCell cell = EmptyCell();
    cell.floatValue = value;
    return cell;
}

host::ValueCell TicksCell(host::HostTime ticksPerFrame) {
    host::ValueCell cell = EmptyCell();
    cell.timeValue = ticksPerFrame;
    return cell;
}

host::ValueCell PairCell(std::int32_t first, std::int32_t second) {
    host::ValueCell cell = EmptyCell();
    cell.pair.first = first;
    cell.pair.second = second;
    return cell;
}

host::ParamValues MakeParamValues(const host::ValueCell& minimum, const host::ValueCell& maximum,
                                  const host::ValueCell& value, bool hidden) {
    host::ParamValues values;
    std::memset(&values, 0, sizeof values);
    values.structVersion = 1;
    values.rangeMin = minimum;
    values.rangeMax = maximum;
    values.value = value;
    values.hidden = hidden ? 1 : 0;
    return values;
}

host::ParamRecord MakeParamRecord(const char* id, host::ParamType type, const host::ParamValues& values) {
    host::ParamRecord param;
    std::memset(&param, 0, sizeof param);
    param.structVersion = 1;
    std::strncpy(param.identifier, id, sizeof param.identifier - 1);
    param.type = type;
    param.flags = 0;
    param.values = values;
    return param;
}

host::ParamValues ReadParamValues(const host::ExportParamSuite& suite, host::ExporterId exporterId,
                                  std::int32_t groupIndex, const char* paramId) {
    host::ParamValues values;
    std::memset(&values, 0, sizeof values);
    values.structVersion = 1;
    suite.getValues(exporterId, groupIndex, paramId, &values);
    return values;
}

}  // namespace vantrel::plugin
