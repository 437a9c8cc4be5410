#pragma once
#include <string>

#include "base/Exception.h"

namespace vantrel::exportjob {

/// A setting or host answer the export cannot work with.
class ExportError : public base::Exception {
public:
    using base::Exception::Exception;
};

/// A host suite the export needs was not acquired.
class MissingSuiteError : public ExportError {
public:
    explicit MissingSuiteError(const std::string& suiteName)
        : ExportError("the host did not provide the \"" + suiteName + "\"") {}
};

}  // namespace vantrel::exportjob
