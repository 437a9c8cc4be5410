#pragma once
#include <cstdint>

namespace vantrel::host_api {

/// Selector numbers of xSDKExport.
enum class Selector : std::int32_t {
    Startup = 0,
    BeginInstance = 2,
    GenerateDefaultParams = 3,
    PostProcessParams = 4,
    ParamChanged = 5,
    GetParamSummary = 6,
    ParamButton = 7,
    EndInstance = 8,
    Export = 9,
    QueryFileExtension = 10,
    QueryOutputSettings = 13,
    Accepted14 = 14,
};

}  // namespace vantrel::host_api
