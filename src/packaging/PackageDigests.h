#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "packaging/HashAlgorithm.h"

namespace vantrel::packaging {

/// A file's digest as the documents carry it: Base64 of its SHA-1, and its size in bytes.
struct FileDigest {
    std::string hash;
    std::uint64_t size = 0;
};

/// The digests of the files of one package directory, each file read once, when it is first
/// asked for: the playlist and the packing list of a package carry the same digest of a track file.
class PackageDigests {
public:
    /// The hash engine must outlive this object; it is initialised anew for every file.
    PackageDigests(std::wstring directory, HashAlgorithm& hash);

    /// The digest of the named file of the package. The file is read in 4096-byte blocks the first
    /// time; a file that cannot be opened raises the read stream's std::runtime_error, one that ends
    /// before its measured length base::IOException naming it.
    const FileDigest& Of(const std::wstring& fileName);

private:
    std::wstring _directory;
    HashAlgorithm& _hash;
    std::map<std::wstring, FileDigest> _digests;
};

}  // namespace vantrel::packaging
