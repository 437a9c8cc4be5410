#include "export/HostParameters.h"

namespace vantrel::exportjob {

host_api::ValueCell HostParameters::Value(const char* id) const {
    host_api::ParamValues values{};
    _suite.getValues(_exporterId, 0, id, &values);
    return values.value;
}

std::int32_t HostParameters::Integer(const char* id) const { return Value(id).intValue; }
double HostParameters::Floating(const char* id) const { return Value(id).floatValue; }
std::int64_t HostParameters::Ticks(const char* id) const { return Value(id).timeValue; }

std::pair<std::int32_t, std::int32_t> HostParameters::Pair(const char* id) const {
    const host_api::ValueCell cell = Value(id);
    return {cell.pair.first, cell.pair.second};
}

}  // namespace vantrel::exportjob
