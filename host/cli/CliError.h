// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>

namespace vantrel::hosting::cli {

/// Something the user asked for that cannot be done: a missing input, an output that cannot be
/// written, a range outside the input. The message is one line, shown after "vantrel-dcp: error: ".
class CliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vantrel::hosting::cli
