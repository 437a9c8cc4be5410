#pragma once
#include <stdexcept>
#include <string>

namespace vantrel::exportjob {

// A setting or host answer the export cannot work with.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A host suite the export needs was not acquired.
class MissingSuiteError : public ExportError {
public:
    explicit MissingSuiteError(const std::string& suiteName)
        : ExportError("the host did not provide the \"" + suiteName + "\"") {}
};

}  // namespace vantrel::exportjob
