// SPDX-License-Identifier: MIT
#include "crypto/XmlTree.h"

#include <mutex>

#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include "crypto/CryptoError.h"

namespace vantrel::crypto::xml {

namespace {

std::string Spaces(int depth) { return std::string(static_cast<std::size_t>(2 * depth), ' '); }

xmlNode* Whitespace(xmlDoc* document, int depth) {
    const std::string text = "\n" + Spaces(depth);
    return xmlNewDocTextLen(document, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
}

}  // namespace

void StartXmlSecurity() {
    static std::once_flag started;
    std::call_once(started, [] {
        xmlInitParser();
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 ||
            xmlSecCryptoInit() < 0) {
            BOOST_THROW_EXCEPTION(CryptoError("start xmlsec1", "the library or its OpenSSL engine did not start"));
        }
        // A signature that does not verify is a finding the caller words; xmlsec1's own lines would repeat it.
        xmlSecErrorsSetCallback([](const char*, int, const char*, const char*, const char*, int, const char*) {});
    });
}

Document Parse(std::string_view bytes, const std::string& what) {
    StartXmlSecurity();
    Document document(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (document == nullptr || xmlDocGetRootElement(document.get()) == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("read " + what, "not well-formed XML"));
    }
    return document;
}

std::string Serialize(xmlDoc* document) {
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document, &bytes, &size, "UTF-8");
    if (bytes == nullptr) {
        BOOST_THROW_EXCEPTION(CryptoError("write an XML document", "libxml2 could not serialise it"));
    }
    std::string text(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
    return text;
}

void Indent(xmlNode* node, int depth) {
    bool elements = false;
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            return;
        }
        elements = true;
    }
    if (!elements) {
        return;
    }
    // Each text node goes between two elements (or after the last), so libxml2 merges none.
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        xmlAddPrevSibling(child, Whitespace(node->doc, depth + 1));
        Indent(child, depth + 1);
    }
    xmlAddChild(node, Whitespace(node->doc, depth));
}

// The white space that libxml2 or xmlsec1 put into a subtree built in memory (a template's line breaks).
void RemoveBlanks(xmlNode* node) {
    for (xmlNode* child = node->children; child != nullptr;) {
        xmlNode* next = child->next;
        if (xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else {
            RemoveBlanks(child);
        }
        child = next;
    }
}

void AppendIndented(xmlNode* parent, xmlNode* child, int depth) {
    RemoveBlanks(child);
    Indent(child, depth);
    xmlNode* last = parent->last;
    if (last != nullptr && xmlIsBlankNode(last) && last->prev != nullptr && last->prev->type == XML_ELEMENT_NODE) {
        xmlAddPrevSibling(last, child);
        xmlAddPrevSibling(child, Whitespace(parent->doc, depth));
        return;
    }
    xmlAddChild(parent, child);
}

xmlNode* AddElement(xmlNode* parent, xmlNs* ns, const char* name, std::string_view text) {
    xmlNode* element = xmlNewDocNode(parent->doc, ns, reinterpret_cast<const xmlChar*>(name), nullptr);
    if (!text.empty()) {
        xmlNodeAddContentLen(element, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
    }
    xmlAddChild(parent, element);
    return element;
}

xmlNode* Child(const xmlNode* parent, const char* name, const char* href) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, reinterpret_cast<const xmlChar*>(name)) &&
            child->ns != nullptr && xmlStrEqual(child->ns->href, reinterpret_cast<const xmlChar*>(href))) {
            return child;
        }
    }
    return nullptr;
}

std::string Text(const xmlNode* node) {
    if (node == nullptr) {
        return {};
    }
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

}  // namespace vantrel::crypto::xml
