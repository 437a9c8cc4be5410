#pragma once
#include <memory>

#include "packaging/HashAlgorithm.h"

struct evp_md_ctx_st;  // OpenSSL's digest context, kept out of this header

namespace vantrel::packaging {

/// SHA-1 through OpenSSL's EVP interface.
class SHA1Algorithm : public HashAlgorithm {
public:
    SHA1Algorithm();
    ~SHA1Algorithm() override;

    void Initialize() override;
    using HashAlgorithm::Update;
    void Update(const std::uint8_t* bytes, std::uint64_t count) override;
    std::vector<std::uint8_t> Finish() override;

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> _context;
};

}  // namespace vantrel::packaging
