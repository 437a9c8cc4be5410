#include "plugin/ParamCells.h"

#include <cstring>

namespace vantrel::plugin {

host_api::ValueCell EmptyCell() {
    host_api::ValueCell cell;
    std::memset(&cell, 0, sizeof cell);
    return cell;
}

host_api::ValueCell IntegerCell(std::int32_t value) {
    host_api::ValueCell cell = EmptyCell();
    cell.intValue = value;
    return cell;
}

host_api::ValueCell FloatingCell(double value) {
    host_api::ValueCell cell = EmptyCell();
    cell.floatValue = value;
    return cell;
}

host_api::ValueCell TicksCell(host_api::HostTime ticksPerFrame) {
    host_api::ValueCell cell = EmptyCell();
    cell.timeValue = ticksPerFrame;
    return cell;
}

host_api::ValueCell PairCell(std::int32_t first, std::int32_t second) {
    host_api::ValueCell cell = EmptyCell();
    cell.pair.first = first;
    cell.pair.second = second;
    return cell;
}

host_api::ParamValues MakeParamValues(const host_api::ValueCell& minimum, const host_api::ValueCell& maximum,
                                      const host_api::ValueCell& value, bool hidden) {
    host_api::ParamValues values;
    std::memset(&values, 0, sizeof values);
    values.structVersion = 1;
    values.rangeMin = minimum;
    values.rangeMax = maximum;
    values.value = value;
    values.hidden = hidden ? 1 : 0;
    return values;
}

host_api::ParamRecord MakeParamRecord(const char* id, host_api::ParamType type, const host_api::ParamValues& values) {
    host_api::ParamRecord param;
    std::memset(&param, 0, sizeof param);
    param.structVersion = 1;
    std::strncpy(param.identifier, id, sizeof param.identifier - 1);
    param.type = type;
    param.flags = 0;
    param.values = values;
    return param;
}

host_api::ParamValues ReadParamValues(const host_api::ExportParamSuite& suite, host_api::ExporterId exporterId,
                                      std::int32_t groupIndex, const char* paramId) {
    host_api::ParamValues values;
    std::memset(&values, 0, sizeof values);
    values.structVersion = 1;
    suite.getValues(exporterId, groupIndex, paramId, &values);
    return values;
}

}  // namespace vantrel::plugin
