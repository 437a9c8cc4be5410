#pragma once
#include <string>
#include <string_view>

#include "crypto/SignerChain.h"
#include "crypto/XmlSignature.h"
#include "packaging/DocumentSigner.h"

namespace vantrel::exportjob {

/// Signs a package's playlist and packing list with an enveloped signature by a signer's chain.
class ChainSigner : public packaging::DocumentSigner {
public:
    explicit ChainSigner(crypto::SignerChain signer) : _signer(std::move(signer)) {}

    std::string Sign(std::string_view document) const override {
        return crypto::SignDocument(document, _signer, crypto::SignatureForm::Enveloped);
    }

private:
    crypto::SignerChain _signer;
};

}  // namespace vantrel::exportjob
