// SHA-1 digests (FIPS 180-4) in Base64 (RFC 4648), as ST 429-7 and ST 429-8 carry them.
#include "packaging/PackageDigests.h"

#include "base/Exception.h"
#include "base/ReadFileStream.h"
#include "base/WideText.h"
#include "packaging/DocumentValues.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging {

PackageDigests::PackageDigests(std::wstring directory, HashAlgorithm& hash)
    : _directory(std::move(directory)), _hash(hash) {}

const FileDigest& PackageDigests::Of(const std::wstring& fileName) {
    if (const auto known = _digests.find(fileName); known != _digests.end()) {
        return known->second;
    }
    const std::wstring path = PackageFilePath(_directory, fileName);
    _hash.Initialize();
    base::ReadFileStream file(path);
    try {
        _hash.Update(file);
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(
            base::IOException("Could not digest file '" + base::Utf8FromWide(path) + "': " + error.what()));
    }
    return _digests[fileName] = FileDigest{Base64Text(_hash.Finish()), file.Length()};
}

}  // namespace vantrel::packaging
