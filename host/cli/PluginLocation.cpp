// SPDX-License-Identifier: MIT
#include "host/cli/PluginLocation.h"

#include <system_error>

namespace vantrel::hosting::cli {

std::filesystem::path PluginFromProgram() { return std::filesystem::path(VANTREL_PLUGIN_FROM_PROGRAM) / kPluginFile; }

std::filesystem::path DefaultPlugin() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::current_path() : program.parent_path();
    return (folder / PluginFromProgram()).lexically_normal();
}

}  // namespace vantrel::hosting::cli
