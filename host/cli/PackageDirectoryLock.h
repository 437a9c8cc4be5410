// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

namespace vantrel::hosting::cli {

/// One export's hold on its package directory: the directory is made when it does not exist, and
/// locked for as long as the object lives (flock on a lock file inside it, which names the process),
/// so that a second export into the same directory fails at once instead of mixing two packages.
/// The lock goes with the process however it ends; the file, on release.
class PackageDirectoryLock {
public:
    /// The lock file's name inside the directory; no package file is named so.
    static constexpr const char* kFileName = ".vantrel-dcp.lock";

    /// Makes `directory` when it does not exist (its parent must) and locks it. Throws CliError
    /// when another process holds it, saying which, or when it cannot be made or locked.
    explicit PackageDirectoryLock(const std::filesystem::path& directory);

    /// Unlocks and removes the lock file; a directory this lock made is removed too when nothing
    /// else is left in it.
    ~PackageDirectoryLock();

    PackageDirectoryLock(const PackageDirectoryLock&) = delete;
    PackageDirectoryLock& operator=(const PackageDirectoryLock&) = delete;

    const std::filesystem::path& Directory() const { return _directory; }

private:
    std::filesystem::path _directory;
    std::filesystem::path _file;
    int _descriptor = -1;
    bool _madeDirectory = false;
};

}  // namespace vantrel::hosting::cli
