// SPDX-License-Identifier: MIT
#include "host/cli/PackageReplacement.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "host/cli/CliError.h"
#include "host/cli/PreviousPackage.h"

namespace vantrel::hosting::cli {

namespace fs = std::filesystem;

fs::path PackageReplacement::DirectoryFor(const fs::path& packageDirectory) {
    return packageDirectory / kFolderName / packageDirectory.filename();
}

PackageReplacement::PackageReplacement(const fs::path& packageDirectory, std::vector<fs::path> previousFiles,
                                       bool continued)
    : _packageDirectory(packageDirectory),
      _folder(packageDirectory / kFolderName),
      _directory(DirectoryFor(packageDirectory)),
      _previousFiles(std::move(previousFiles)) {
    std::error_code error;
    if (!continued) {
        fs::remove_all(_folder, error);  // does not follow links
    }
    if (!error) {
        fs::create_directories(_directory, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
        throw CliError("cannot make the staging folder " + _folder.string() + ": " + error.message());
    }
}

PackageReplacement::~PackageReplacement() {
    if (!_keep) {
        std::error_code error;
        fs::remove_all(_folder, error);
    }
}

std::size_t PackageReplacement::Commit() {
    std::error_code error;
    std::vector<fs::path> made;
    for (auto entry = fs::directory_iterator(_directory, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        made.push_back(entry->path());
    }
    if (error) {
        throw CliError("cannot list the new package in " + _directory.string() + ": " + error.message());
    }
    std::sort(made.begin(), made.end());
    // Nothing but the previous package may give way to the new one.
    const std::set<fs::path> previous(_previousFiles.begin(), _previousFiles.end());
    for (const fs::path& file : made) {
        const fs::path target = _packageDirectory / file.filename();
        if (fs::exists(fs::symlink_status(target, error)) && !previous.contains(target)) {
            throw CliError("cannot put the new package in place: its " + file.filename().string() + " would replace " +
                           target.string() + ", which is not of the previous package (the previous package is kept)");
        }
    }

    _keep = true;  // from here on, what has not moved in stays in the staging folder
    try {
        PreviousPackage::Remove(_previousFiles);
    } catch (const CliError& failure) {
        throw CliError(std::string(failure.what()) + " (the new package is in " + _directory.string() + ")");
    }
    for (const fs::path& file : made) {
        const fs::path target = _packageDirectory / file.filename();
        fs::rename(file, target, error);
        if (error) {
            throw CliError("cannot move " + file.string() + " to " + target.string() + ": " + error.message() +
                           " (the previous package is removed; the rest of the new one is in " + _directory.string() +
                           ")");
        }
    }
    _keep = false;
    return _previousFiles.size();
}

}  // namespace vantrel::hosting::cli
