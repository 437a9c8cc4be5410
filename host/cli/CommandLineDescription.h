// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vantrel::hosting::cli {

/// What an option's value is, for completion: a file, a directory, one of a set, or any text.
enum class ValueKind { None, Choice, File, Directory, Text };

/// One option or positional argument of a command, as its definition gives it.
struct OptionDescription {
    std::vector<std::string> names;  ///< "-c", "--container"; empty for a positional argument
    std::string valueName;           ///< "NAME", "INPUT"; empty for a flag
    ValueKind kind = ValueKind::None;
    std::vector<std::string> choices;  ///< the values of a ValueKind::Choice
    std::string check;                 ///< what the value's check shows other than a set, e.g. "[1 - 256]"
    std::string defaultValue;
    std::string description;
    bool required = false;

    bool Positional() const { return names.empty(); }
};

/// A command with its options and its own commands; hidden commands (those of no group) are left out.
struct CommandDescription {
    std::vector<std::string> path;  ///< {"farm", "slurm"}; empty for the program itself
    std::string description;
    std::string footer;                      ///< its own, not one it only shows from the command above it
    std::vector<OptionDescription> options;  ///< in definition order, --help first
    std::vector<CommandDescription> commands;
};

/// The command line `app` defines. A value is a file when its name starts with FILE, a directory when
/// it starts with DIR.
CommandDescription DescribeCommandLine(const CLI::App& app);

}  // namespace vantrel::hosting::cli
