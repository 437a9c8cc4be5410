#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "packaging/XercesSession.h"

// A namespaced XML document: a Xerces-C DOM tree that our own serializer saves in the packaging
// documents' form. Xerces stays inside the implementation.
namespace vantrel::packaging {

/// A namespace other than the document's own, with the prefix its elements are written with.
struct XmlNamespace {
    std::string_view uri;
    std::string_view prefix;
};

/// One element of an XmlDocument. A handle: it stays valid while its document lives.
class XmlElement {
public:
    struct Node;  // opaque: a Xerces DOMElement inside the implementation

    /// Appends a child element in the document's namespace (the root's) as the last child and
    /// returns it.
    XmlElement Append(std::string_view localName);
    /// Appends a child element whose content is the text, given as UTF-8 or as a wide string
    /// (every character kept).
    XmlElement Append(std::string_view localName, std::string_view text);
    XmlElement Append(std::string_view localName, std::wstring_view text);
    /// The same in another namespace: the element is written with the namespace's prefix, and the
    /// prefix is declared on the first element of that namespace on its path from the root.
    XmlElement Append(const XmlNamespace& space, std::string_view localName);
    XmlElement Append(const XmlNamespace& space, std::string_view localName, std::string_view text);
    XmlElement Append(const XmlNamespace& space, std::string_view localName, std::wstring_view text);
    /// Replaces the element's content by the text.
    void SetText(std::string_view text);
    void SetText(std::wstring_view text);
    /// Sets an attribute without namespace; attributes are written in the order of their names.
    void SetAttribute(std::string_view name, std::string_view value);

private:
    friend class XmlDocument;
    explicit XmlElement(Node* node) : _node(node) {}
    Node* _node;
};

/// A document with one root element in one namespace, saved after the given XML declaration. The
/// document holds its own Xerces session.
class XmlDocument {
public:
    /// declaration is the first line without its line end, e.g.
    /// <?xml version="1.0" encoding="UTF-8" standalone="yes" ?>.
    XmlDocument(std::string_view namespaceUri, std::string_view rootName, std::string_view declaration);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    XmlElement Root();

    /// The document's bytes: UTF-8 without byte-order mark, CR LF after every line (the last
    /// included), the declaration, the root with its namespace as its first attribute (xmlns), two
    /// spaces of indentation per level, an empty line before every child of the root and before its
    /// end tag, a text element on one line, an element without content as <X/>, and "&", "<", ">"
    /// escaped (and '"' in attribute values). An element of another namespace carries its prefix
    /// and, where no ancestor declares it, xmlns:prefix before its other attributes.
    std::string Serialize() const;

    /// Writes Serialize() into the file at path (see WriteDocumentFile for the failures).
    void Save(const std::wstring& path) const;

private:
    XercesSession _xerces;  // first: it must outlive the tree
    std::string _declaration;
    struct Tree;
    std::unique_ptr<Tree> _tree;
};

}  // namespace vantrel::packaging
