// SPDX-License-Identifier: MIT
#include "host/cli/ShellWords.h"

#include <optional>

#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {

std::vector<std::string> SplitShellWords(const std::string& text) {
    std::vector<std::string> words;
    std::optional<std::string> word;  // no value between words
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (word) {
                words.push_back(*word);
                word.reset();
            }
            continue;
        }
        std::string& current = word ? *word : word.emplace();
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string::npos) {
                throw CliError("an unterminated ' in \"" + text + "\"");
            }
            current += text.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) {
                    throw CliError("an unterminated \" in \"" + text + "\"");
                }
                if (text[i] == '"') {
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size() &&
                    std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos) {
                    ++i;
                }
                current += text[i];
            }
        } else if (c == '\\') {
            if (++i >= text.size()) {
                throw CliError("a trailing \\ in \"" + text + "\"");
            }
            current += text[i];
        } else {
            current += c;
        }
    }
    if (word) {
        words.push_back(*word);
    }
    return words;
}

std::string QuoteShellWord(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace vantrel::hosting::cli
