#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "host_api/Suites.h"

namespace vantrel::exportjob {

/// Reads the export settings back from the host's parameter store, one value at a time, when needed.
class HostParameters {
public:
    HostParameters(const host_api::ExportParamSuite& suite, host_api::ExporterId exporterId)
        : _suite(suite), _exporterId(exporterId) {}

    std::int32_t Integer(const char* id) const;
    double Floating(const char* id) const;
    std::int64_t Ticks(const char* id) const;
    std::pair<std::int32_t, std::int32_t> Pair(const char* id) const;

    /// The value of an integer parameter that a parameter set may lack; `absent` when the host has no such
    /// parameter.
    std::int32_t IntegerOr(const char* id, std::int32_t absent) const;
    /// The UTF-8 text a text parameter's private data holds; empty when the host has none. Raises ExportError
    /// for more than 64 KiB, which no setting needs.
    std::string Text(const char* id) const;

private:
    host_api::ValueCell Value(const char* id) const;

    const host_api::ExportParamSuite& _suite;
    host_api::ExporterId _exporterId;
};

}  // namespace vantrel::exportjob
