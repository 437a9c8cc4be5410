// SPDX-License-Identifier: MIT
#pragma once
// libxml2 documents as the crypto folder's signatures and key delivery messages use them, and the
// one-time start of xmlsec1. Only the crypto folder's sources include this header.
#include <memory>
#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace vantrel::crypto::xml {

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

/// Starts libxml2, xmlsec1 and its OpenSSL engine once for the process (thread-safe); they stay
/// started until it exits.
void StartXmlSecurity();

/// The document of the bytes, entities left unexpanded and nothing fetched; raises CryptoError
/// "read <what>: not well-formed XML" otherwise.
Document Parse(std::string_view bytes, const std::string& what);
/// The document's bytes with its XML declaration, in UTF-8.
std::string Serialize(xmlDoc* document);

/// Indents the subtree under `node`, whose start tag lies at `depth` (the number of two-space
/// indents): white space before each child element and before the end tag of every element that
/// holds elements alone. Made once for a subtree built without white space.
void Indent(xmlNode* node, int depth);
/// Indents `child` (built without white space) at `depth` and adds it as the last element of an
/// indented `parent`, before the white space that ends it.
void AppendIndented(xmlNode* parent, xmlNode* child, int depth);

/// A new element named `name` in `ns`, the last child of `parent`, holding `text` when given.
xmlNode* AddElement(xmlNode* parent, xmlNs* ns, const char* name, std::string_view text = {});

/// The first child element of `parent` named `name` in the namespace `href`, or nullptr.
xmlNode* Child(const xmlNode* parent, const char* name, const char* href);
/// The text content of a node ("" for nullptr).
std::string Text(const xmlNode* node);

}  // namespace vantrel::crypto::xml
