// SPDX-License-Identifier: MIT
#pragma once
#include "base/Exception.h"

namespace vantrel::hosting::cli {

/// Something the user asked for that cannot be done: a missing input, an output that cannot be
/// written, a range outside the input. The message is one line, shown after "vantrel-dcp: error: ".
class CliError : public base::Exception {
public:
    using base::Exception::Exception;
};

}  // namespace vantrel::hosting::cli
