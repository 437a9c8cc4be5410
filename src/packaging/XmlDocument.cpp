// The packaging documents' XML form over a Xerces-C DOM (XML 1.0, Namespaces in XML 1.0).
#include "packaging/XmlDocument.h"

#include "packaging/XmlEscaping.h"

#include <stdexcept>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "base/Exception.h"
#include "base/WideText.h"
#include "packaging/DocumentFile.h"

namespace vantrel::packaging {
namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

std::u16string XmlText(std::wstring_view text) { return base::Utf16FromWide(text); }
std::u16string XmlText(std::string_view utf8) { return XmlText(base::WideFromUtf8(utf8)); }

std::string Utf8(const XMLCh* text) {
    return text == nullptr ? std::string() : base::Utf8FromWide(base::WideFromUtf16(text));
}

DOMElement* Dom(XmlElement::Node* node) { return reinterpret_cast<DOMElement*>(node); }

constexpr std::string_view kLineEnd = "\r\n";

// A namespace prefix declared by an element on the path from the root.
struct Declared {
    std::string prefix;
    std::string uri;
};

// Writes one element and its subtree at the given depth.
class FormWriter {
public:
    explicit FormWriter(std::string& out) : _out(out) {}

    void Element(const DOMElement& element, std::size_t depth, std::vector<Declared> declared) {
        const std::string indent(2 * depth, ' ');
        const std::string name = QualifiedName(element);
        _out += indent;
        _out += '<';
        _out += name;
        if (depth == 0) {
            Attribute("xmlns", Utf8(element.getNamespaceURI()));
        } else if (element.getPrefix() != nullptr) {
            Declare(element, declared);
        }
        const xercesc::DOMNamedNodeMap* attributes = element.getAttributes();
        for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
            const DOMNode* attribute = attributes->item(i);
            Attribute(Utf8(attribute->getNodeName()), Utf8(attribute->getNodeValue()));
        }
        if (element.getFirstElementChild() == nullptr) {
            const std::string text = TextOf(element);
            if (text.empty()) {
                _out += "/>";
            } else {
                _out += '>';
                AppendXmlEscaped(_out, text, false);
                _out += "</" + name + ">";
            }
            _out += kLineEnd;
            return;
        }
        _out += '>';
        _out += kLineEnd;
        for (const DOMNode* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            if (child->getNodeType() != DOMNode::ELEMENT_NODE) {
                BOOST_THROW_EXCEPTION(std::logic_error("Element " + name + " mixes text and child elements"));
            }
            if (depth == 0) {
                _out += kLineEnd;
            }
            Element(static_cast<const DOMElement&>(*child), depth + 1, declared);
        }
        if (depth == 0) {
            _out += kLineEnd;
        }
        _out += indent + "</" + name + ">";
        _out += kLineEnd;
    }

private:
    static std::string QualifiedName(const DOMElement& element) {
        const std::string local = Utf8(element.getLocalName());
        return element.getPrefix() == nullptr ? local : Utf8(element.getPrefix()) + ":" + local;
    }

    // Declares the element's prefix unless an ancestor declared it for the same namespace.
    void Declare(const DOMElement& element, std::vector<Declared>& declared) {
        Declared own{Utf8(element.getPrefix()), Utf8(element.getNamespaceURI())};
        for (const Declared& outer : declared) {
            if (outer.prefix == own.prefix && outer.uri == own.uri) {
                return;
            }
        }
        Attribute("xmlns:" + own.prefix, own.uri);
        declared.push_back(std::move(own));
    }

    void Attribute(const std::string& name, const std::string& value) {
        _out += ' ';
        _out += name;
        _out += "=\"";
        AppendXmlEscaped(_out, value, true);
        _out += '"';
    }

    // The text of an element without child elements.
    static std::string TextOf(const DOMElement& element) {
        std::string text;
        for (const DOMNode* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            if (child->getNodeType() != DOMNode::TEXT_NODE) {
                BOOST_THROW_EXCEPTION(std::logic_error("Element holds a node that is neither text nor element"));
            }
            text += Utf8(child->getNodeValue());
        }
        return text;
    }

    std::string& _out;
};

}  // namespace

struct XmlDocument::Tree {
    struct Release {
        void operator()(xercesc::DOMDocument* document) const { document->release(); }
    };
    std::unique_ptr<xercesc::DOMDocument, Release> document;
};

XmlDocument::XmlDocument(std::string_view namespaceUri, std::string_view rootName, std::string_view declaration)
    : _declaration(declaration), _tree(std::make_unique<Tree>()) {
    static const XMLCh kCore[] = u"Core";
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(kCore);
    if (implementation == nullptr) {
        BOOST_THROW_EXCEPTION(base::Exception("Xerces-C offers no DOM implementation"));
    }
    _tree->document.reset(implementation->createDocument());
    _tree->document->appendChild(
        _tree->document->createElementNS(XmlText(namespaceUri).c_str(), XmlText(rootName).c_str()));
}

XmlDocument::~XmlDocument() = default;

XmlElement XmlDocument::Root() {
    return XmlElement(reinterpret_cast<XmlElement::Node*>(_tree->document->getDocumentElement()));
}

std::string XmlDocument::Serialize() const {
    std::string out = _declaration;
    out += kLineEnd;
    FormWriter(out).Element(*_tree->document->getDocumentElement(), 0, {});
    return out;
}

void XmlDocument::Save(const std::wstring& path) const { WriteDocumentFile(path, Serialize()); }

XmlElement XmlElement::Append(std::string_view localName) {
    DOMElement* parent = Dom(_node);
    xercesc::DOMDocument* document = parent->getOwnerDocument();
    DOMElement* child =
        document->createElementNS(document->getDocumentElement()->getNamespaceURI(), XmlText(localName).c_str());
    parent->appendChild(child);
    return XmlElement(reinterpret_cast<Node*>(child));
}

XmlElement XmlElement::Append(const XmlNamespace& space, std::string_view localName) {
    DOMElement* parent = Dom(_node);
    const std::string qualified = std::string(space.prefix) + ":" + std::string(localName);
    DOMElement* child =
        parent->getOwnerDocument()->createElementNS(XmlText(space.uri).c_str(), XmlText(qualified).c_str());
    parent->appendChild(child);
    return XmlElement(reinterpret_cast<Node*>(child));
}

XmlElement XmlElement::Append(const XmlNamespace& space, std::string_view localName, std::string_view text) {
    XmlElement child = Append(space, localName);
    child.SetText(text);
    return child;
}

XmlElement XmlElement::Append(const XmlNamespace& space, std::string_view localName, std::wstring_view text) {
    XmlElement child = Append(space, localName);
    child.SetText(text);
    return child;
}

XmlElement XmlElement::Append(std::string_view localName, std::string_view text) {
    XmlElement child = Append(localName);
    child.SetText(text);
    return child;
}

XmlElement XmlElement::Append(std::string_view localName, std::wstring_view text) {
    XmlElement child = Append(localName);
    child.SetText(text);
    return child;
}

void XmlElement::SetText(std::string_view text) { Dom(_node)->setTextContent(XmlText(text).c_str()); }

void XmlElement::SetText(std::wstring_view text) { Dom(_node)->setTextContent(XmlText(text).c_str()); }

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
    Dom(_node)->setAttribute(XmlText(name).c_str(), XmlText(value).c_str());
}

}  // namespace vantrel::packaging
