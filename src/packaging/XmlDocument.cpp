// The packaging documents' XML form over a Xerces-C DOM (XML 1.0, Namespaces in XML 1.0).
#include "packaging/XmlDocument.h"

#include "packaging/XmlEscaping.h"

#include <stdexcept>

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

// Writes one element and its subtree at the given depth.
class FormWriter {
public:
    explicit FormWriter(std::string& out) : _out(out) {}

    void Element(const DOMElement& element, std::size_t depth) {
        const std::string indent(2 * depth, ' ');
        const std::string name = Utf8(element.getLocalName());
        _out += indent;
        _out += '<';
        _out += name;
        if (depth == 0) {
            _out += " xmlns=\"";
            AppendXmlEscaped(_out, Utf8(element.getNamespaceURI()), true);
            _out += '"';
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
            Element(static_cast<const DOMElement&>(*child), depth + 1);
        }
        if (depth == 0) {
            _out += kLineEnd;
        }
        _out += indent + "</" + name + ">";
        _out += kLineEnd;
    }

private:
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

XmlDocument::XmlDocument(std::string_view namespaceUri, std::string_view rootName) : _tree(std::make_unique<Tree>()) {
    static const XMLCh kCore[] = u"Core";
    xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(kCore);
    if (implementation == nullptr) {
        BOOST_THROW_EXCEPTION(base::Exception("Xerces-C offers no DOM implementation"));
    }
    _tree->document.reset(implementation->createDocument());
    _tree->document->setXmlVersion(u"1.0");
    _tree->document->setXmlStandalone(true);
    _tree->document->appendChild(
        _tree->document->createElementNS(XmlText(namespaceUri).c_str(), XmlText(rootName).c_str()));
}

XmlDocument::~XmlDocument() = default;

XmlElement XmlDocument::Root() {
    return XmlElement(reinterpret_cast<XmlElement::Node*>(_tree->document->getDocumentElement()));
}

std::string XmlDocument::Serialize() const {
    const xercesc::DOMDocument& document = *_tree->document;
    std::string out = "<?xml version=\"" + Utf8(document.getXmlVersion()) + "\" encoding=\"UTF-8\"";
    if (document.getXmlStandalone()) {
        out += " standalone=\"yes\"";
    }
    out += " ?>";
    out += kLineEnd;
    FormWriter(out).Element(*document.getDocumentElement(), 0);
    return out;
}

void XmlDocument::Save(const std::wstring& path) const { WriteDocumentFile(path, Serialize()); }

XmlElement XmlElement::Append(std::string_view localName) {
    DOMElement* parent = Dom(_node);
    DOMElement* child =
        parent->getOwnerDocument()->createElementNS(parent->getNamespaceURI(), XmlText(localName).c_str());
    parent->appendChild(child);
    return XmlElement(reinterpret_cast<Node*>(child));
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

}  // namespace vantrel::packaging
