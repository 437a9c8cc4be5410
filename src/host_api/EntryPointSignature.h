#pragma once
#include <cstdint>

#include "host_api/StandardParams.h"

namespace vantrel::host_api {

/// The plug-in's one entry point, as the host finds it by name.
inline constexpr const char* kEntryPointName = "xSDKExport";
using EntryPointFunction = std::int32_t (*)(std::int32_t selector, StandardParams* standardParams, void* record,
                                            void* secondRecord);

}  // namespace vantrel::host_api
