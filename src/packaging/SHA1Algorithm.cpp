#include "packaging/SHA1Algorithm.h"

#include <cassert>
#include <stdexcept>

#include <openssl/evp.h>

#include "base/Exception.h"

namespace vantrel::packaging {

void SHA1Algorithm::ContextDeleter::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

SHA1Algorithm::SHA1Algorithm() = default;
SHA1Algorithm::~SHA1Algorithm() = default;

void SHA1Algorithm::Initialize() {
    _context.reset(EVP_MD_CTX_new());
    if (!_context || EVP_DigestInit_ex(_context.get(), EVP_sha1(), nullptr) != 1) {
        BOOST_THROW_EXCEPTION(base::Exception("Could not start a SHA-1 digest"));
    }
}

void SHA1Algorithm::Update(const std::uint8_t* bytes, std::uint64_t count) {
    assert(bytes != nullptr);
    assert(_context != nullptr);
    if (EVP_DigestUpdate(_context.get(), bytes, count) != 1) {
        BOOST_THROW_EXCEPTION(base::Exception("SHA-1 digest update failed"));
    }
}

std::vector<std::uint8_t> SHA1Algorithm::Finish() {
    assert(_context != nullptr);
    std::vector<std::uint8_t> digest(20, 0);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(_context.get(), digest.data(), &size) != 1 || size != digest.size()) {
        BOOST_THROW_EXCEPTION(base::Exception("SHA-1 digest could not be finished"));
    }
    return digest;
}

}  // namespace vantrel::packaging
