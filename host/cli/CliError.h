// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"

namespace vantrel::hosting::cli {

/// Something the user asked for that cannot be done: a missing input, an output that cannot be
/// written, a range outside the input. The message is one line, shown after "vantrel-dcp: error: ";
/// the details, when there are any, are lines another program wrote, shown as they are below it.
class CliError : public base::Exception {
public:
    using base::Exception::Exception;
    CliError(const std::string& message, std::vector<std::string> details)
        : base::Exception(message), _details(std::move(details)) {}

    const std::vector<std::string>& Details() const { return _details; }

private:
    std::vector<std::string> _details;
};

}  // namespace vantrel::hosting::cli
