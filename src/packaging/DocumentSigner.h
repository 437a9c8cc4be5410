#pragma once
#include <string>
#include <string_view>

namespace vantrel::packaging {

/// Signs the saved form of a SMPTE playlist or packing list (ST 429-7, ST 429-8): what it returns
/// is the document with its Signer and Signature, the bytes that are then written and digested.
class DocumentSigner {
public:
    virtual ~DocumentSigner() = default;
    virtual std::string Sign(std::string_view document) const = 0;
};

}  // namespace vantrel::packaging
