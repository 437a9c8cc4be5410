// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <filesystem>
#include <vector>

namespace vantrel::hosting::cli {

/// A new package written aside and put in the place of the package a directory holds only once it
/// is complete, so that a failed or cancelled export leaves the previous package whole. The export
/// writes into Directory(): inside a hidden staging folder of the package directory (on its file
/// system, so that each file moves in by a rename), a directory of the package directory's own name
/// (which the package's title comes from).
class PackageReplacement {
public:
    /// The staging folder's name inside the package directory; no package file is named so.
    static constexpr const char* kFolderName = ".vantrel-dcp-staging";

    /// Makes the staging folder in `packageDirectory`, which the caller holds locked: a folder of
    /// that name is what an export ended by force left, and is removed first, unless `continued`
    /// (the export resumes the replacement it holds). `previousFiles` are the previous package's
    /// (PreviousPackage::Files()). Throws CliError when it cannot be made.
    PackageReplacement(const std::filesystem::path& packageDirectory, std::vector<std::filesystem::path> previousFiles,
                       bool continued = false);

    /// Where an export replacing the package in `packageDirectory` writes the new one.
    static std::filesystem::path DirectoryFor(const std::filesystem::path& packageDirectory);

    /// Removes the staging folder with all it holds, unless Commit() emptied it or left the rest of
    /// the new package in it; never throws.
    ~PackageReplacement();

    PackageReplacement(const PackageReplacement&) = delete;
    PackageReplacement& operator=(const PackageReplacement&) = delete;

    /// Where the export writes the new package.
    const std::filesystem::path& Directory() const { return _directory; }

    /// Puts the new package in the previous one's place: removes the previous package's files, then
    /// moves the new ones in, then the staging folder goes. Returns how many files were removed.
    /// Throws CliError naming the cause: before anything is removed (a new file would replace one
    /// that is not of the previous package), with the previous package whole; afterwards, saying
    /// that the rest of the new package is kept in the staging folder.
    std::size_t Commit();

private:
    std::filesystem::path _packageDirectory;
    std::filesystem::path _folder;
    std::filesystem::path _directory;
    std::vector<std::filesystem::path> _previousFiles;
    bool _keep = false;
};

}  // namespace vantrel::hosting::cli
