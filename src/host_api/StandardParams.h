#pragma once
#include <cstddef>
#include <cstdint>

#include "host_api/HostResults.h"

namespace vantrel::host_api {

/// The suite broker: hands out suites by name and version.
struct SuiteBroker {
    HostResult (*acquireSuite)(const char* name, std::int32_t version, const void** suite);  // 0
    HostResult (*releaseSuite)(const char* name, std::int32_t version);                      // 1
};
static_assert(offsetof(SuiteBroker, acquireSuite) == 0 * sizeof(void*));
static_assert(offsetof(SuiteBroker, releaseSuite) == 1 * sizeof(void*));

#pragma pack(push, 1)
/// Passed with every selector.
struct StandardParams {
    std::int32_t interfaceVersion;
    SuiteBroker* (*getSuiteBroker)();
};
#pragma pack(pop)
static_assert(offsetof(StandardParams, interfaceVersion) == 0);
static_assert(offsetof(StandardParams, getSuiteBroker) == 4);

}  // namespace vantrel::host_api
