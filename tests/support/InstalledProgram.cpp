// SPDX-License-Identifier: MIT
#include "support/InstalledProgram.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vantrel::testsupport {

namespace {

bool Executable(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

bool HaveProgram(const std::string& program) {
    if (program.empty()) {
        return false;
    }
    if (program.find('/') != std::string::npos) {
        return Executable(program);
    }
    // The search posix_spawnp makes: PATH's folders in order, an empty one meaning the current folder.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/bin:/usr/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (Executable(std::filesystem::path(folder.empty() ? "." : folder) / program)) {
            return true;
        }
    }
    return false;
}

}  // namespace vantrel::testsupport
