#include "verify/FileDigest.h"

#include <fstream>
#include <vector>

#include "base/Exception.h"
#include "packaging/DocumentValues.h"

namespace vantrel::verify {

std::string FileDigest::Base64() { return packaging::Base64Text(_sha1.Finish()); }

std::string FileDigest::OfFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        BOOST_THROW_EXCEPTION(base::IOException("Could not open file for reading '" + path.string() + "'"));
    }
    FileDigest digest;
    std::vector<char> block(4 << 20);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        digest.Update(reinterpret_cast<const std::uint8_t*>(block.data()), static_cast<std::size_t>(file.gcount()));
    }
    if (!file.eof()) {
        BOOST_THROW_EXCEPTION(base::IOException("Reading '" + path.string() + "' failed"));
    }
    return digest.Base64();
}

}  // namespace vantrel::verify
