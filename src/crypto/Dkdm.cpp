// SPDX-License-Identifier: MIT
#include "crypto/Dkdm.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "crypto/CryptoError.h"
#include "crypto/Kdm.h"
#include "crypto/SecretFile.h"

namespace vantrel::crypto {
namespace {

// A name beside `path` that no other writer uses: the aside a DKDM is written to before it is moved in.
std::filesystem::path AsidePath(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += "." + base::UuidText(RandomUuid()) + ".new";
    return aside;
}

// Removes the aside whatever happens after it was written.
class Aside {
public:
    explicit Aside(const std::filesystem::path& path) : _path(AsidePath(path)) {}
    ~Aside() {
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace

std::filesystem::path DkdmPathFor(const std::filesystem::path& packageDirectory) {
    const std::filesystem::path directory =
        packageDirectory.has_filename() ? packageDirectory : packageDirectory.parent_path();
    return directory.parent_path() / ("DKDM_" + directory.filename().string() + ".xml");
}

void WriteDkdm(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path) {
    KdmRequest request{content, signer.Leaf()};
    request.content.notValidBefore = signer.Leaf().NotBefore();
    request.content.notValidAfter = signer.Leaf().NotAfter();
    request.annotation = "DKDM of " + content.contentTitle;
    WriteSecretFile(path, IssueKdm(request, signer));
}

void ReplaceDkdm(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path) {
    const Aside aside(path);
    WriteDkdm(content, signer, aside.Path());
    std::error_code error;
    std::filesystem::rename(aside.Path(), path, error);
    if (error) {
        BOOST_THROW_EXCEPTION(base::IOException("put the DKDM in place at " + path.string(), error.message()));
    }
}

bool WriteDkdmOnce(const KdmContent& content, const SignerChain& signer, const std::filesystem::path& path) {
    const Aside aside(path);
    WriteDkdm(content, signer, aside.Path());
    // link() fails when the name exists, where rename() would replace it.
    if (::link(aside.Path().c_str(), path.c_str()) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    BOOST_THROW_EXCEPTION(base::IOException("put the DKDM in place at " + path.string(), std::strerror(errno)));
}

KdmContent ReadDkdm(const std::filesystem::path& path, const SignerChain& signer) {
    std::string message;
    try {
        message = ReadWholeFile(path);
    } catch (const base::IOException& error) {
        BOOST_THROW_EXCEPTION(CryptoError(error.what()));
    }
    OpenedKdm dkdm;
    try {
        dkdm = OpenKdm(message, signer.LeafKey(), std::chrono::system_clock::now());
    } catch (const CryptoError& error) {
        BOOST_THROW_EXCEPTION(
            CryptoError("cannot open the DKDM " + path.string() + " with the signer's key: " + error.what()));
    }
    if (!dkdm.signature.problems.empty()) {
        BOOST_THROW_EXCEPTION(
            CryptoError("the DKDM " + path.string() + " cannot be trusted: " + dkdm.signature.problems.front()));
    }
    return dkdm.content;
}

}  // namespace vantrel::crypto
