// SPDX-License-Identifier: MIT
// The parts of a SMPTE composition playlist (ST 429-7) that key delivery concerns.
#include "crypto/SignedComposition.h"

#include <algorithm>

#include "crypto/CryptoError.h"
#include "crypto/XmlTree.h"

namespace vantrel::crypto {

namespace {

const xmlChar* Name(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

void CollectKeyIds(const xmlNode* node, const std::string& what, std::vector<base::Uuid>& ids) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (xmlStrEqual(child->name, Name("KeyId"))) {
            const base::Uuid id = UuidFromUrn(xml::Text(child), what + "'s KeyId");
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        } else {
            CollectKeyIds(child, what, ids);
        }
    }
}

}  // namespace

base::Uuid UuidFromUrn(const std::string& text, const std::string& what) {
    const std::string prefix = "urn:uuid:";
    std::string hex;
    if (text.starts_with(prefix)) {
        std::copy_if(text.begin() + static_cast<std::ptrdiff_t>(prefix.size()), text.end(), std::back_inserter(hex),
                     [](char c) { return c != '-'; });
    }
    if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "\"" + text + "\" is not a urn:uuid"));
    }
    base::Uuid id{};
    for (std::size_t i = 0; i < id.size(); ++i) {
        id[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    }
    return id;
}

SignedComposition ReadComposition(std::string_view playlist, const std::string& what, Certificate::Time now) {
    xml::Document document = xml::Parse(playlist, what);
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!xmlStrEqual(root->name, Name("CompositionPlaylist")) || root->ns == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "not a composition playlist"));
    }
    const char* ns = reinterpret_cast<const char*>(root->ns->href);
    SignedComposition composition;
    composition.id = UuidFromUrn(xml::Text(xml::Child(root, "Id", ns)), what + "'s Id");
    composition.contentTitle = xml::Text(xml::Child(root, "ContentTitleText", ns));
    CollectKeyIds(root, what, composition.keyIds);
    composition.signature = CheckSignature(playlist, now);
    return composition;
}

}  // namespace vantrel::crypto
