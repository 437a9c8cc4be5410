#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "packaging/XercesSession.h"

// A namespaced XML document: a Xerces-C DOM tree that our own serializer saves in the packaging
// documents' form. Xerces stays inside the implementation.
namespace vantrel::packaging {

/// One element of an XmlDocument. A handle: it stays valid while its document lives.
class XmlElement {
public:
    struct Node;  // opaque: a Xerces DOMElement inside the implementation

    /// Appends a child element in the document's namespace as the last child and returns it.
    XmlElement Append(std::string_view localName);
    /// Appends a child element whose content is the text, given as UTF-8 or as a wide string
    /// (every character kept).
    XmlElement Append(std::string_view localName, std::string_view text);
    XmlElement Append(std::string_view localName, std::wstring_view text);
    /// Replaces the element's content by the text.
    void SetText(std::string_view text);
    void SetText(std::wstring_view text);

private:
    friend class XmlDocument;
    explicit XmlElement(Node* node) : _node(node) {}
    Node* _node;
};

/// A document whose declaration says standalone = yes, with one root element in one namespace;
/// every element is created in that namespace. The document holds its own Xerces session.
class XmlDocument {
public:
    XmlDocument(std::string_view namespaceUri, std::string_view rootName);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    XmlElement Root();

    /// The document's bytes: UTF-8 without byte-order mark, CR LF after every line (the last
    /// included), the declaration <?xml version="1.0" encoding="UTF-8" standalone="yes" ?>, the root
    /// with its namespace as the only attribute (xmlns), two spaces of indentation per level, an
    /// empty line before every child of the root and before its end tag, a text element on one
    /// line, an element without content as <X/>, and "&", "<", ">" escaped.
    std::string Serialize() const;

    /// Writes Serialize() into the file at path (see WriteDocumentFile for the failures).
    void Save(const std::wstring& path) const;

private:
    XercesSession _xerces;  // first: it must outlive the tree
    struct Tree;
    std::unique_ptr<Tree> _tree;
};

}  // namespace vantrel::packaging
