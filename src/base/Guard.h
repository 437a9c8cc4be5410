#pragma once
#include <string>

#include "base/Exception.h"

namespace vantrel::base {

/// Argument checks: each raises ArgumentNullException naming the argument when the check fails.
class Guard {
public:
    template <typename Pointer>
    static void IsNotNull(Pointer value, const std::string& name) {
        if (value == nullptr) {
            BOOST_THROW_EXCEPTION(ArgumentNullException("Argument '" + name + "' cannot be nullptr"));
        }
    }
};

}  // namespace vantrel::base
