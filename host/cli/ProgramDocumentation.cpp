// SPDX-License-Identifier: MIT
#include "host/cli/ProgramDocumentation.h"

#include <CLI/CLI.hpp>

#include "base/Version.h"
#include "host/cli/CommandLineDescription.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/ManualPage.h"
#include "host/cli/ProgramNotes.h"
#include "host/cli/ShellCompletion.h"

namespace vantrel::hosting::cli {

ProgramDocumentation::ProgramDocumentation(CLI::App& app) : _app(app) {
    app.set_version_flag("--version", "vantrel-dcp " + base::VersionDescription(),
                         "Print the version, and the commit built from when known, and exit");
    app.footer(HelpFooter());
    // No group: left out of the help, the manual page and the completions.
    _manual = app.add_subcommand("manual", "Print the manual page vantrel-dcp(1) in roff")->group("");
    _completion = app.add_subcommand("completion", "Print the completion script of a shell")->group("");
    _completion->add_option("SHELL", _shell)->required()->check(CLI::IsMember({"bash", "zsh"}));
}

bool ProgramDocumentation::Requested() const { return _manual->parsed() || _completion->parsed(); }

int ProgramDocumentation::Print(std::FILE* out) const {
    const CommandDescription program = DescribeCommandLine(_app);
    const std::string text = _manual->parsed()  ? ManualPage(program)
                             : _shell == "bash" ? BashCompletion(program)
                                                : ZshCompletion(program);
    std::fputs(text.c_str(), out);
    std::fflush(out);
    return kExitOk;
}

}  // namespace vantrel::hosting::cli
