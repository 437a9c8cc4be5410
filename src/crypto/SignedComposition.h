// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/Uuid.h"
#include "crypto/XmlSignature.h"

namespace vantrel::crypto {

/// What issuing keys for a SMPTE composition playlist (ST 429-7) needs of it.
struct SignedComposition {
    base::Uuid id = {};
    std::string contentTitle;
    std::vector<base::Uuid> keyIds;  // every asset's KeyId, in document order, each once
    SignatureCheck signature;
};

/// Reads a playlist's Id, ContentTitleText, KeyIds and signature; raises CryptoError naming `what`
/// when it is not a composition playlist.
SignedComposition ReadComposition(std::string_view playlist, const std::string& what, Certificate::Time now);

/// The identifier of a "urn:uuid:..." text; raises CryptoError naming `what` otherwise.
base::Uuid UuidFromUrn(const std::string& text, const std::string& what);

}  // namespace vantrel::crypto
