#pragma once
#include <string>

#include "base/Uuid.h"

namespace vantrel::packaging {

/// "urn:uuid:" followed by the UUID's text form: the form every identifier element of a document carries.
std::string UrnText(const base::Uuid& id);

}  // namespace vantrel::packaging
