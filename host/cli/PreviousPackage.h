// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <vector>

namespace vantrel::hosting::cli {

/// A package already in a directory, as far as replacing it needs: the documents that show it is
/// there, and the files it consists of as its asset map and packing lists name them.
class PreviousPackage {
public:
    /// Looks into `directory`, reading no more than the start of each XML file in it.
    explicit PreviousPackage(const std::filesystem::path& directory);

    /// Whether the directory holds a package: an asset map or a volume index, or an XML file
    /// whose document is a packing list or a composition playlist.
    bool Found() const { return !_documents.empty(); }

    /// Those documents, sorted by name.
    const std::vector<std::filesystem::path>& Documents() const { return _documents; }

    /// The package's files: every file its asset maps and packing lists name (a packing list's
    /// asset by the asset map's path for it, else by its original file name), the asset maps,
    /// volume indexes and packing lists themselves. Only files inside the directory that exist are
    /// listed. Throws CliError when an asset map or packing list cannot be read or names a path
    /// outside the directory: nothing is to be removed on a guess.
    std::vector<std::filesystem::path> Files() const;

    /// Removes `files`, as Files() gave them, then the folders they lay in below the package's own
    /// directory (that of the shallowest file, the asset map's) where those are left empty. Throws
    /// CliError, naming the file, when one cannot be removed.
    static void Remove(const std::vector<std::filesystem::path>& files);

private:
    std::filesystem::path _directory;
    std::vector<std::filesystem::path> _documents;
    std::vector<std::filesystem::path> _assetMaps;
    std::vector<std::filesystem::path> _packingLists;
};

}  // namespace vantrel::hosting::cli
