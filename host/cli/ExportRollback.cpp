// SPDX-License-Identifier: MIT
#include "host/cli/ExportRollback.h"

#include <system_error>
#include <vector>

#include "host/cli/CliError.h"
#include "host/cli/PackageDirectoryLock.h"

namespace vantrel::hosting::cli {

ExportRollback::ExportRollback(const std::filesystem::path& directory) : _directory(directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        _before.insert(entry.path().filename());
    }
    if (error) {
        throw CliError("cannot list " + directory.string() + ": " + error.message());
    }
}

ExportRollback::~ExportRollback() {
    if (_keep) {
        return;
    }
    std::error_code error;
    std::vector<std::filesystem::path> added;
    for (auto entry = std::filesystem::directory_iterator(_directory, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::filesystem::path name = entry->path().filename();
        if (!_before.contains(name) && name != PackageDirectoryLock::kFileName) {
            added.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& path : added) {
        std::filesystem::remove_all(path, error);  // does not follow links
    }
}

}  // namespace vantrel::hosting::cli
