#pragma once
#include "host_api/HostResults.h"

namespace vantrel::hosting {

/// The result every suite operation of this host returns when it refuses a call: an unknown or
/// withheld suite, an unknown identifier, handle or renderer, or arguments it cannot use.
inline constexpr host_api::HostResult kResultHostError = -1;

}  // namespace vantrel::hosting
