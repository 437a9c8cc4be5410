// SPDX-License-Identifier: MIT
#include "host/cli/CommandLineDescription.h"

#include <CLI/CLI.hpp>

namespace vantrel::hosting::cli {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// CLI11 gives the value's name and its checks' descriptions as one text: "NAME:{full,scope,flat}".
void DescribeValue(const CLI::Option& option, OptionDescription& description) {
    const std::vector<std::string> parts = Split(option.get_type_name(), ':');
    description.valueName = option.get_positional() ? option.get_name(true) : parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& check = parts[i];
        if (check.size() >= 2 && check.front() == '{' && check.back() == '}') {
            description.choices = Split(check.substr(1, check.size() - 2), ',');
        } else if (!check.empty()) {
            description.check = check;
        }
    }
    if (!description.choices.empty()) {
        description.kind = ValueKind::Choice;
    } else if (parts.front().starts_with("FILE")) {
        description.kind = ValueKind::File;
    } else if (parts.front().starts_with("DIR")) {
        description.kind = ValueKind::Directory;
    } else {
        description.kind = ValueKind::Text;
    }
}

CommandDescription Describe(const CLI::App& app, std::vector<std::string> path, const std::string& parentFooter) {
    CommandDescription command;
    command.path = std::move(path);
    command.description = app.get_description();
    // A command without a footer of its own shows its parent's.
    command.footer = app.get_footer() == parentFooter ? std::string() : app.get_footer();
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty()) {
            continue;
        }
        OptionDescription description;
        for (const std::string& name : option->get_snames()) {
            description.names.push_back("-" + name);
        }
        for (const std::string& name : option->get_lnames()) {
            description.names.push_back("--" + name);
        }
        if (option->get_positional() || option->get_type_size() != 0) {
            DescribeValue(*option, description);
        }
        description.defaultValue = option->get_default_str();
        description.description = option->get_description();
        description.required = option->get_required();
        command.options.push_back(std::move(description));
    }
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); })) {
        std::vector<std::string> subPath = command.path;
        subPath.push_back(sub->get_name());
        command.commands.push_back(Describe(*sub, std::move(subPath), app.get_footer()));
    }
    return command;
}

}  // namespace

CommandDescription DescribeCommandLine(const CLI::App& app) { return Describe(app, {}, {}); }

}  // namespace vantrel::hosting::cli
