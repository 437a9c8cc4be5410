// SPDX-License-Identifier: MIT
#include "host/cli/ShellCompletion.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace vantrel::hosting::cli {
namespace {

constexpr char kHeader[] = "vantrel-dcp, written by vantrel-dcp from its command line definitions";

std::string Joined(const std::vector<std::string>& words, const std::string& separator) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

void ForEachCommand(const CommandDescription& command, const std::function<void(const CommandDescription&)>& visit) {
    visit(command);
    for (const CommandDescription& sub : command.commands) {
        ForEachCommand(sub, visit);
    }
}

std::string CommandKey(const CommandDescription& command) { return Joined(command.path, "/"); }

// What the command's positional argument takes, in bash: "file", "directory" or nothing.
std::string BashPositional(const CommandDescription& command) {
    for (const OptionDescription& option : command.options) {
        if (option.Positional() && option.kind == ValueKind::File) {
            return "file";
        }
        if (option.Positional() && option.kind == ValueKind::Directory) {
            return "directory";
        }
    }
    return "";
}

// What to offer for a value of `kind`, in bash: words, files or directories.
std::string BashValues(ValueKind kind, const std::vector<std::string>& choices) {
    switch (kind) {
        case ValueKind::Choice:
            return "COMPREPLY=($(compgen -W '" + Joined(choices, " ") + "' -- \"$cur\"))";
        case ValueKind::File:
            return "compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")";
        case ValueKind::Directory:
            return "compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")";
        case ValueKind::Text:
        case ValueKind::None:
            break;
    }
    return "COMPREPLY=()";
}

// The option's patterns in a case on "command:word", e.g. "export:-o|export:--output".
std::string BashPatterns(const CommandDescription& command, const OptionDescription& option) {
    std::vector<std::string> patterns;
    for (const std::string& name : option.names) {
        patterns.push_back(CommandKey(command) + ":" + name);
    }
    return Joined(patterns, "|");
}

// A description cut to its first phrase, for a line beside a name: "The picture container".
std::string Summary(const std::string& description) {
    std::size_t end = description.size();
    for (const char* stop : {": ", "; ", " (", ". ", ", e.g."}) {
        end = std::min(end, description.find(stop));
    }
    std::string summary = description.substr(0, end);
    return summary.ends_with('.') ? summary.substr(0, summary.size() - 1) : summary;
}

// Text inside a single-quoted zsh word.
std::string ZshQuoted(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out;
}

// An explanation in the brackets of one zsh _arguments word, where brackets and backslashes are
// escaped, inside a single-quoted word.
std::string ZshExplanation(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '[' || c == ']' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return ZshQuoted(out);
}

std::string ZshAction(const OptionDescription& option) {
    switch (option.kind) {
        case ValueKind::Choice:
            return "(" + Joined(option.choices, " ") + ")";
        case ValueKind::File:
            return "_files";
        case ValueKind::Directory:
            return "_files -/";
        case ValueKind::Text:
        case ValueKind::None:
            break;
    }
    return " ";
}

std::string ZshFunction(const CommandDescription& command) {
    std::vector<std::string> path = command.path;
    path.insert(path.begin(), "_vantrel-dcp");
    return Joined(path, "_");
}

// One zsh _arguments word for an option: '(-o --output)'{-o+,--output=}'[The package directory]:DIR:_files -/'.
std::string ZshOption(const OptionDescription& option) {
    const std::string value =
        option.valueName.empty() ? "" : ":" + ZshQuoted(option.valueName) + ":" + ZshAction(option);
    if (option.Positional()) {
        return "'" + value + "'";
    }
    const bool help = std::find(option.names.begin(), option.names.end(), "--help") != option.names.end();
    std::vector<std::string> names;
    for (const std::string& name : option.names) {
        names.push_back(option.valueName.empty() ? name : name + (name.starts_with("--") ? "=" : "+"));
    }
    const std::string exclusions = help                      ? "(- *)"
                                   : option.names.size() > 1 ? "(" + Joined(option.names, " ") + ")"
                                                             : "";
    const std::string spelled = names.size() > 1 ? "{" + Joined(names, ",") + "}" : names.front();
    return (exclusions.empty() ? "" : "'" + exclusions + "'") + spelled + "'[" +
           ZshExplanation(Summary(option.description)) + "]" + value + "'";
}

std::string ZshCommandFunction(const CommandDescription& command) {
    std::string function = ZshFunction(command) + "() {\n";
    std::vector<std::string> optionWords;
    for (const OptionDescription& option : command.options) {
        optionWords.push_back(ZshOption(option));
    }
    if (command.commands.empty()) {
        return function + "  _arguments -s -S \\\n    " + Joined(optionWords, " \\\n    ") + "\n}\n\n";
    }
    function += "  local -a commands=(\n";
    for (const CommandDescription& sub : command.commands) {
        function += "    '" + ZshQuoted(sub.path.back()) + ":" + ZshQuoted(Summary(sub.description)) + "'\n";
    }
    function += "  )\n  local curcontext=$curcontext state line\n  _arguments -C \\\n    " +
                Joined(optionWords, " \\\n    ") +
                " \\\n    '1:command:->command' \\\n    '*::argument:->argument'\n  case $state in\n"
                "    command) _describe -t commands command commands ;;\n    argument)\n      case $line[1] in\n";
    for (const CommandDescription& sub : command.commands) {
        function += "        " + sub.path.back() + ") " + ZshFunction(sub) + " ;;\n";
    }
    return function + "      esac ;;\n  esac\n}\n\n";
}

}  // namespace

std::string BashCompletion(const CommandDescription& program) {
    std::vector<std::string> commandPatterns;
    std::vector<std::string> valueOptions;
    std::vector<std::pair<std::string, std::vector<std::string>>> values;  // what to offer, and for which options
    std::string offers;
    ForEachCommand(program, [&](const CommandDescription& command) {
        const std::string key = CommandKey(command);
        std::vector<std::string> options;
        for (const OptionDescription& option : command.options) {
            options.insert(options.end(), option.names.begin(), option.names.end());
            if (!option.Positional() && !option.valueName.empty()) {
                valueOptions.push_back(BashPatterns(command, option));
                const std::string offer = BashValues(option.kind, option.choices);
                auto same = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == offer; });
                if (same == values.end()) {
                    same = values.insert(values.end(), {offer, {}});
                }
                same->second.push_back(BashPatterns(command, option));
            }
        }
        std::vector<std::string> words;
        for (const CommandDescription& sub : command.commands) {
            commandPatterns.push_back(key + ":" + sub.path.back());
            words.push_back(sub.path.back());
        }
        offers += "        '" + key + "') options='" + Joined(options, " ") + "' words='" + Joined(words, " ") +
                  "' positional=" + BashPositional(command) + " ;;\n";
    });
    std::string script = "# bash completion for " + std::string(kHeader) +
                         ".\n"
                         "_vantrel_dcp() {\n"
                         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                         "    # \"--output=DIR\" comes as three words: the option, \"=\" and the value.\n"
                         "    if [[ $cur == = ]]; then\n"
                         "        cur=\n"
                         "    elif [[ $prev == = ]]; then\n"
                         "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
                         "    fi\n"
                         "    # The command given so far (\"farm/slurm\"), past the values of options.\n"
                         "    local command= value= word i\n"
                         "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                         "        word=${COMP_WORDS[i]}\n"
                         "        if [[ $word == = ]]; then\n"
                         "            continue\n"
                         "        elif [[ -n $value ]]; then\n"
                         "            value=\n"
                         "            continue\n"
                         "        fi\n"
                         "        case \"$command:$word\" in\n";
    if (!commandPatterns.empty()) {
        script += "            " + Joined(commandPatterns, "|") + ") command+=${command:+/}$word ;;\n";
    }
    if (!valueOptions.empty()) {
        script += "            " + Joined(valueOptions, "|") + ") value=1 ;;\n";
    }
    script +=
        "        esac\n"
        "    done\n"
        "    case \"$command:$prev\" in\n";
    for (const auto& [offer, patterns] : values) {
        script += "        " + Joined(patterns, "|") + ")\n            " + offer + "\n            return ;;\n";
    }
    return script +
           "    esac\n"
           "    local options words positional\n"
           "    case $command in\n" +
           offers +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    elif [[ -n $words ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "    elif [[ $positional == file ]]; then\n"
           "        " +
           BashValues(ValueKind::File, {}) +
           "\n"
           "    elif [[ $positional == directory ]]; then\n"
           "        " +
           BashValues(ValueKind::Directory, {}) +
           "\n"
           "    else\n"
           "        COMPREPLY=()\n"
           "    fi\n"
           "}\n"
           "complete -F _vantrel_dcp vantrel-dcp\n";
}

std::string ZshCompletion(const CommandDescription& program) {
    std::string script = "#compdef vantrel-dcp\n# zsh completion for " + std::string(kHeader) + ".\n\n";
    std::vector<const CommandDescription*> commands;
    ForEachCommand(program, [&](const CommandDescription& command) { commands.push_back(&command); });
    // Each command's function before the function of the command that calls it.
    for (auto command = commands.rbegin(); command != commands.rend(); ++command) {
        script += ZshCommandFunction(**command);
    }
    return script + "_vantrel-dcp \"$@\"\n";
}

}  // namespace vantrel::hosting::cli
