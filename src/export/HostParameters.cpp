#include "export/HostParameters.h"

#include <algorithm>
#include <vector>

#include "base/Exception.h"
#include "export/ExportError.h"

namespace vantrel::exportjob {

host_api::ValueCell HostParameters::Value(const char* id) const {
    host_api::ParamValues values{};
    _suite.getValues(_exporterId, 0, id, &values);
    return values.value;
}

std::int32_t HostParameters::Integer(const char* id) const { return Value(id).intValue; }
double HostParameters::Floating(const char* id) const { return Value(id).floatValue; }
std::int64_t HostParameters::Ticks(const char* id) const { return Value(id).timeValue; }

std::int32_t HostParameters::IntegerOr(const char* id, std::int32_t absent) const {
    host_api::ParamValues values{};
    return _suite.getValues(_exporterId, 0, id, &values) == host_api::kResultOk ? values.value.intValue : absent;
}

std::string HostParameters::Text(const char* id) const {
    constexpr std::int32_t kMostBytes = 65536;
    std::int32_t size = 0;
    if (_suite.getPrivateData(_exporterId, 0, id, &size, nullptr) != host_api::kResultOk || size <= 0) {
        return {};
    }
    if (size > kMostBytes) {
        BOOST_THROW_EXCEPTION(ExportError(std::string(id) + " holds " + std::to_string(size) +
                                          " bytes of text, more than a setting takes"));
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (_suite.getPrivateData(_exporterId, 0, id, &size, bytes.data()) != host_api::kResultOk) {
        return {};
    }
    bytes.resize(static_cast<std::size_t>(std::clamp(size, 0, kMostBytes)));
    return std::string(bytes.begin(), bytes.end());
}

std::pair<std::int32_t, std::int32_t> HostParameters::Pair(const char* id) const {
    const host_api::ValueCell cell = Value(id);
    return {cell.pair.first, cell.pair.second};
}

}  // namespace vantrel::exportjob
