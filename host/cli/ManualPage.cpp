// SPDX-License-Identifier: MIT
#include "host/cli/ManualPage.h"

#include <cctype>

#include "base/Version.h"
#include "host/cli/ProgramNotes.h"

namespace vantrel::hosting::cli {
namespace {

// Text for one roff line: backslashes and hyphens written as roff escapes (a plain "-" may print as
// a hyphen, which cannot be pasted into a shell), a leading control character made text.
std::string Roff(const std::string& text) {
    std::string out = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Bold(const std::string& text) { return "\\fB" + Roff(text) + "\\fR"; }
std::string Italic(const std::string& text) { return "\\fI" + Roff(text) + "\\fR"; }

std::string Sentence(const std::string& text) { return text.ends_with('.') ? text : text + "."; }

// Lines of text as filled paragraphs; an empty line starts a new one.
std::string Paragraphs(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        out += line.empty() ? ".PP\n" : Roff(line) + "\n";
        start = end + 1;
    }
    return out;
}

std::string CommandName(const CommandDescription& command) {
    std::string name = "vantrel-dcp";
    for (const std::string& word : command.path) {
        name += " " + word;
    }
    return name;
}

bool IsHelp(const OptionDescription& option) {
    for (const std::string& name : option.names) {
        if (name == "--help") {
            return true;
        }
    }
    return false;
}

std::string OptionTag(const OptionDescription& option) {
    if (option.Positional()) {
        return Italic(option.valueName);
    }
    std::string tag;
    for (const std::string& name : option.names) {
        tag += (tag.empty() ? "" : ", ") + Bold(name);
    }
    return option.valueName.empty() ? tag : tag + " " + Italic(option.valueName);
}

// What the help shows after the option's name: its values, range and default.
std::string OptionDetails(const OptionDescription& option) {
    std::string details;
    if (!option.choices.empty()) {
        details += " One of:";
        for (std::size_t i = 0; i < option.choices.size(); ++i) {
            details += (i == 0 ? " " : ", ") + option.choices[i];
        }
        details += ".";
    }
    if (const std::size_t dash = option.check.find(" - ");
        option.check.starts_with('[') && option.check.ends_with(']') && dash != std::string::npos) {
        details += " From " + option.check.substr(1, dash - 1) + " to " +
                   option.check.substr(dash + 3, option.check.size() - dash - 4) + ".";
    } else if (!option.check.empty()) {
        details += " Takes " + option.check + ".";
    }
    if (!option.defaultValue.empty()) {
        details += " Default: " + option.defaultValue + ".";
    }
    if (option.required && !option.Positional()) {
        details += " Required.";
    }
    return details;
}

std::string OptionItem(const OptionDescription& option) {
    return ".TP\n" + OptionTag(option) + "\n" + Roff(Sentence(option.description) + OptionDetails(option)) + "\n";
}

// "vantrel-dcp export [OPTIONS] -o DIR INPUT" for each command that takes no command of its own.
std::string Synopsis(const CommandDescription& command) {
    if (!command.commands.empty()) {
        std::string lines;
        for (const CommandDescription& sub : command.commands) {
            lines += Synopsis(sub);
        }
        return lines;
    }
    std::string line = Bold(CommandName(command)) + " [" + Italic("OPTIONS") + "]";
    for (const OptionDescription& option : command.options) {
        if (option.required && !option.Positional()) {
            line += " " + Bold(option.names.front()) + " " + Italic(option.valueName);
        }
    }
    for (const OptionDescription& option : command.options) {
        if (option.Positional()) {
            line += " " + (option.required ? OptionTag(option) : "[" + OptionTag(option) + "]");
        }
    }
    return line + "\n.br\n";
}

std::string CommandSection(const CommandDescription& command) {
    std::string section = ".SS " + Roff(CommandName(command)) + "\n" + Paragraphs(Sentence(command.description));
    for (const OptionDescription& option : command.options) {
        if (!IsHelp(option)) {
            section += OptionItem(option);
        }
    }
    if (!command.footer.empty()) {
        section += ".PP\n" + Paragraphs(command.footer);
    }
    for (const CommandDescription& sub : command.commands) {
        section += CommandSection(sub);
    }
    return section;
}

std::string NoteList(const std::vector<Note>& notes) {
    std::string list;
    for (const Note& note : notes) {
        list += ".TP\n" + Bold(note.term) + "\n" + Roff(note.text) + "\n";
    }
    return list;
}

}  // namespace

std::string ManualPage(const CommandDescription& program) {
    std::string summary = program.description;
    if (!summary.empty()) {
        summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
    }
    if (summary.ends_with('.')) {
        summary.pop_back();
    }
    std::string page = ".TH VANTREL\\-DCP 1 \"\" \"vantrel\\-dcp " + std::string(base::kVersionText) +
                       "\" \"User Commands\"\n"
                       ".nh\n.ad l\n";  // long options and paths are neither hyphenated nor stretched
    page += ".SH NAME\nvantrel\\-dcp \\- " + Roff(summary) + "\n";
    page += ".SH SYNOPSIS\n" + Bold("vantrel-dcp") + " " + Italic("COMMAND") + " [" + Italic("OPTIONS") + "]\n.br\n" +
            Bold("vantrel-dcp") + " [" + Italic("COMMAND") + "] " + Bold("--help") + "\n.br\n" + Bold("vantrel-dcp") +
            " " + Bold("--version") + "\n.br\n";
    for (const CommandDescription& command : program.commands) {
        page += Synopsis(command);
    }
    page += ".SH DESCRIPTION\n" + Paragraphs(Sentence(program.description) + "\n\n" + Overview() +
                                             "\n\nEach command's options follow; \"vantrel-dcp COMMAND --help\" "
                                             "prints them too.");
    page += ".SH OPTIONS\n";
    for (const OptionDescription& option : program.options) {
        page += OptionItem(option);
    }
    page += ".SH COMMANDS\n";
    for (const CommandDescription& command : program.commands) {
        page += CommandSection(command);
    }
    page += ".SH EXIT STATUS\n" + NoteList(ExitStatusNotes());
    page += ".SH ENVIRONMENT\n" + NoteList(EnvironmentNotes());
    page += ".SH FILES\n" + NoteList(FileNotes());
    page += ".SH EXAMPLES\n" + NoteList(Examples());
    page += ".SH SEE ALSO\n" + Bold("ffmpeg") + "(1), " + Bold("sbatch") + "(1)\n";
    return page;
}

}  // namespace vantrel::hosting::cli
