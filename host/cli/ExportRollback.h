// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <set>

namespace vantrel::hosting::cli {

/// Takes back what a failed export made in its package directory: every entry that was not in it
/// when the export began (files, and directories with all they hold), and nothing else. A finished
/// or cancelled export keeps its package by calling Keep(). The directory itself, when the export
/// made it, goes with the PackageDirectoryLock.
class ExportRollback {
public:
    /// Notes what `directory` holds now. Throws CliError when it cannot be listed.
    explicit ExportRollback(const std::filesystem::path& directory);

    /// Removes what is new in the directory, unless Keep() was called; never throws.
    ~ExportRollback();

    ExportRollback(const ExportRollback&) = delete;
    ExportRollback& operator=(const ExportRollback&) = delete;

    /// The export's files stay.
    void Keep() { _keep = true; }

private:
    std::filesystem::path _directory;
    std::set<std::filesystem::path> _before;  // the names found at the start
    bool _keep = false;
};

}  // namespace vantrel::hosting::cli
