// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "base/Uuid.h"
#include "crypto/Certificate.h"
#include "crypto/ContentKey.h"

namespace vantrel::crypto {

/// What a key delivery message carries for one composition: the keys of its track files and the
/// window in which a player may use them.
struct KdmContent {
    base::Uuid compositionId = {};  // the playlist's Id
    std::string contentTitle;       // the playlist's ContentTitleText
    Certificate::Time notValidBefore = {};
    Certificate::Time notValidAfter = {};
    std::vector<ContentKey> keys = {};
};

/// How a message names the devices it is for (the formulations of DCP tools).
enum class KdmFormulation {
    ModifiedTransitional1,  // "modified-transitional-1": any device of the recipient, no content authenticator
    DciAny,                 // "dci-any": any device, the playlist signer's thumbprint as content authenticator
    DciSpecific,            // "dci-specific": the recipient's own certificate only, with the content authenticator
};

/// "modified-transitional-1", "dci-any", "dci-specific".
std::string FormulationName(KdmFormulation formulation);

/// The 25-character UTC form the message and its key blocks use: "2027-01-01T00:00:00+00:00".
std::string KdmTime(Certificate::Time time);
/// The time of an xs:dateTime with a zone ("Z" or "+HH:MM"); raises CryptoError naming `what`
/// otherwise.
Certificate::Time ParseKdmTime(const std::string& text, const std::string& what);
/// The time of a calendar date and clock time given in a zone `offsetMinutes` east of UTC.
Certificate::Time TimeOfFields(int year, int month, int day, int hour, int minute, int second, int offsetMinutes);

}  // namespace vantrel::crypto
