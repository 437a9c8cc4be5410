// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "crypto/Certificate.h"
#include "crypto/KdmContent.h"
#include "crypto/PrivateKey.h"
#include "crypto/SignerChain.h"
#include "crypto/XmlSignature.h"

// Key delivery messages: ST 430-1 (KDM) inside the ST 430-3 envelope (ETM).
namespace vantrel::crypto {

/// One message to issue.
struct KdmRequest {
    KdmContent content;
    Certificate recipient;  // the device's (or, for a DKDM, our own signer's) leaf certificate
    KdmFormulation formulation = KdmFormulation::ModifiedTransitional1;
    // The thumbprint of a certificate of the playlist signer's chain; the dci formulations need it.
    std::optional<Bytes> contentAuthenticator = {};
    std::string annotation = {};  // AnnotationText; the content title when empty
};

/// The signed message: every content key in its own RSA-OAEP block (ST 430-1's 138-byte plaintext:
/// structure id, signer thumbprint, playlist id, key type and id, the window, the key) encrypted to
/// the recipient's public key; the window and key ids in the clear. Refuses with CryptoError, saying
/// why in one line: an empty or reversed window, one outside the recipient's or the signer's
/// validity, a recipient that is a certificate authority, no keys, or a dci formulation without a
/// content authenticator.
std::string IssueKdm(const KdmRequest& request, const SignerChain& signer);

/// A message read and opened with the recipient's private key.
struct OpenedKdm {
    KdmContent content;
    std::string recipientSubject;  // the Recipient's X509SubjectName
    SignatureCheck signature;
};

/// Reads a message, checks its signature and opens every key block with `key`. Raises CryptoError
/// naming the cause when it is not a key delivery message, when a block was not encrypted to `key`,
/// or when a block disagrees with the message (another playlist, key id or window). The signature's
/// findings are returned, not raised.
OpenedKdm OpenKdm(std::string_view message, const PrivateKey& key, Certificate::Time now);

}  // namespace vantrel::crypto
