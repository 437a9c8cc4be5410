// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "host/cli/CommandLineDescription.h"

namespace vantrel::hosting::cli {

/// A bash completion script for vantrel-dcp (for share/bash-completion/completions): it completes
/// the commands, their options, the values of a set, and files and directories where they are asked for.
std::string BashCompletion(const CommandDescription& program);

/// The same as a zsh completion function (#compdef, for a folder of $fpath), with each command's and
/// option's description.
std::string ZshCompletion(const CommandDescription& program);

}  // namespace vantrel::hosting::cli
