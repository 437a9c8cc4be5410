// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "crypto/Certificate.h"
#include "crypto/SignerChain.h"

// XML Signature of digital cinema documents (ST 429-7 and ST 429-8 for the playlist and packing
// list, ST 430-3 for key delivery messages), through xmlsec1.
namespace vantrel::crypto {

/// How a document is signed.
enum class SignatureForm {
    /// A SMPTE playlist or packing list: a Signer element (the leaf's issuer, serial number and
    /// subject) and an enveloped signature of the whole document, both appended to the root; inclusive
    /// canonicalisation, SHA-1 digest, RSA-SHA256.
    Enveloped,
    /// A security message (ST 430-3): its AuthenticatedPublic and AuthenticatedPrivate signed by
    /// reference to their Id, canonicalised with comments, SHA-256 digests, RSA-SHA256. The Signature
    /// element is appended to the root; the message names its signer itself.
    SecurityMessage,
};

/// The signed document. The signature's KeyInfo holds the chain, leaf first, each certificate with
/// its issuer and serial number. Raises CryptoError when the document is not well-formed or cannot
/// be signed.
std::string SignDocument(std::string_view document, const SignerChain& signer, SignatureForm form);

/// What checking a document's signature found.
struct SignatureCheck {
    bool present = false;                    // the root has a ds:Signature
    std::vector<Certificate> chain = {};     // the KeyInfo's certificates, root first, when they form a chain
    std::vector<std::string> problems = {};  // one line each; none when it verifies
    // Certificates not valid at the time of the check: the signature may still be sound (a package
    // signed long ago), so these are told apart from the problems.
    std::vector<std::string> expired = {};
};

/// Checks a document's signature as a player would: the certificates of its KeyInfo form one chain
/// from a self-signed root (each issued by the one before it, authorities above and a leaf at the
/// end, dnQualifiers their keys' thumbprints, each within its issuer's validity, and each valid at
/// `now`, which `expired` reports),
/// the Signer element names the leaf, every reference's digest matches and the signature value
/// verifies with the leaf's key. A document that is not well-formed raises CryptoError.
SignatureCheck CheckSignature(std::string_view document, Certificate::Time now);

}  // namespace vantrel::crypto
