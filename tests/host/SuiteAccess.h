#pragma once
#include <cstdint>

#include <gtest/gtest.h>

#include "host/Host.h"
#include "host_api/Suites.h"

namespace vantrel::hosting::testing {

// A suite as the plug-in gets it: through the standard parameters' broker.
template <typename Suite>
const Suite& AcquireSuite(Host& host, const char* name, std::int32_t version) {
    const void* table = nullptr;
    host_api::SuiteBroker* broker = host.Standard()->getSuiteBroker();
    EXPECT_NE(broker, nullptr);
    EXPECT_EQ(broker->acquireSuite(name, version, &table), host_api::kResultOk) << name;
    EXPECT_NE(table, nullptr) << name;
    return *static_cast<const Suite*>(table);
}

}  // namespace vantrel::hosting::testing
