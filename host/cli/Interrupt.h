// SPDX-License-Identifier: MIT
#pragma once

namespace vantrel::hosting::cli {

/// Ctrl-C asks the running export to stop: the first SIGINT only sets a flag (the next progress
/// report then answers "cancelled"), a second one ends the program at once.
void CatchInterrupt();

/// True once SIGINT has arrived.
bool Interrupted();

}  // namespace vantrel::hosting::cli
