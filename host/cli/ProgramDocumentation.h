// SPDX-License-Identifier: MIT
#pragma once
#include <cstdio>
#include <string>

namespace CLI {
class App;
}

namespace vantrel::hosting::cli {

/// What the program tells of itself beyond its commands: --version, the help's footer (environment
/// settings, exit statuses), and the hidden commands the build runs to write the manual page and the
/// shell completions from the command line definitions: `manual` and `completion bash|zsh`.
class ProgramDocumentation {
public:
    /// Adds them to `app`, which must outlive this; every other command may be added before or after.
    explicit ProgramDocumentation(CLI::App& app);
    ProgramDocumentation(const ProgramDocumentation&) = delete;
    ProgramDocumentation& operator=(const ProgramDocumentation&) = delete;

    /// Whether the parsed command line is one of the hidden commands.
    bool Requested() const;
    /// Prints what that command asks for to `out`; returns kExitOk.
    int Print(std::FILE* out) const;

private:
    CLI::App& _app;
    CLI::App* _manual = nullptr;
    CLI::App* _completion = nullptr;
    std::string _shell;
};

}  // namespace vantrel::hosting::cli
