// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string_view>

#include "host/media/MediaTime.h"

namespace vantrel::hosting::cli {

/// A rate given on the command line, as frames per second num/den in lowest terms: a whole or
/// decimal number ("24", "23.976") or a ratio ("24000/1001"), above 0 and at most 1000. No value
/// when `text` is none of these.
std::optional<media::TimeBase> ParseFrameRate(std::string_view text);

}  // namespace vantrel::hosting::cli
