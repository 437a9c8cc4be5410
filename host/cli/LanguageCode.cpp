// SPDX-License-Identifier: MIT
#include "host/cli/LanguageCode.h"

#include <cstdlib>

namespace vantrel::hosting::cli {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool IsLanguageCode(std::string_view code) {
    return code.size() == 5 && IsLower(code[0]) && IsLower(code[1]) && code[2] == '_' && IsUpper(code[3]) &&
           IsUpper(code[4]);
}

std::string LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        // The first set variable decides, as it does for the C library; "ll_CC" may be followed
        // by ".encoding" or "@modifier".
        const std::string_view locale(value);
        const std::string_view code = locale.substr(0, 5);
        const bool followed = locale.size() == 5 || locale[5] == '.' || locale[5] == '@';
        return IsLanguageCode(code) && followed ? std::string(code) : "en_US";
    }
    return "en_US";
}

}  // namespace vantrel::hosting::cli
