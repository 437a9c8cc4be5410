#include "verify/XmlTree.h"

#include <memory>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/TransService.hpp>

#include "packaging/XercesSession.h"

namespace vantrel::verify {

namespace {

namespace x = xercesc;

std::string Utf8(const XMLCh* text) {
    if (text == nullptr) {
        return {};
    }
    x::TranscodeToStr utf8(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Keeps the first fatal error or error; warnings do not make a document unreadable.
class FirstError : public x::ErrorHandler {
public:
    void warning(const x::SAXParseException&) override {}
    void error(const x::SAXParseException& e) override { Keep(e); }
    void fatalError(const x::SAXParseException& e) override { Keep(e); }
    void resetErrors() override { _message.clear(); }
    const std::string& Message() const { return _message; }

private:
    void Keep(const x::SAXParseException& e) {
        if (_message.empty()) {
            _message = "line " + std::to_string(e.getLineNumber()) + ", column " + std::to_string(e.getColumnNumber()) +
                       ": " + Utf8(e.getMessage());
        }
    }
    std::string _message;
};

constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Packaging documents nest a few levels; a deeper one is refused rather than followed down.
constexpr int kMaxDepth = 64;

struct TooDeep {};

XmlElement Convert(const x::DOMElement& element, int depth) {
    if (depth > kMaxDepth) {
        throw TooDeep{};
    }
    XmlElement out;
    out.namespaceUri = Utf8(element.getNamespaceURI());
    out.localName = Utf8(element.getLocalName() != nullptr ? element.getLocalName() : element.getTagName());
    const x::DOMNamedNodeMap* attributes = element.getAttributes();
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
        const x::DOMNode& attribute = *attributes->item(i);
        if (Utf8(attribute.getNamespaceURI()) == kXmlnsNamespace) {
            continue;
        }
        const XMLCh* name = attribute.getLocalName() != nullptr ? attribute.getLocalName() : attribute.getNodeName();
        out.attributes.emplace_back(Utf8(name), Utf8(attribute.getNodeValue()));
    }
    std::string text;
    for (const x::DOMNode* node = element.getFirstChild(); node != nullptr; node = node->getNextSibling()) {
        if (node->getNodeType() == x::DOMNode::ELEMENT_NODE) {
            out.children.push_back(Convert(static_cast<const x::DOMElement&>(*node), depth + 1));
        } else if (node->getNodeType() == x::DOMNode::TEXT_NODE ||
                   node->getNodeType() == x::DOMNode::CDATA_SECTION_NODE) {
            text += Utf8(node->getNodeValue());
        }
    }
    out.text = Trimmed(text);
    return out;
}

}  // namespace

const XmlElement* XmlElement::Child(std::string_view name) const {
    for (const XmlElement& child : children) {
        if (child.localName == name) {
            return &child;
        }
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view name) const {
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : children) {
        if (child.localName == name) {
            found.push_back(&child);
        }
    }
    return found;
}

std::optional<std::string> XmlElement::ChildText(std::string_view name) const {
    const XmlElement* child = Child(name);
    return child == nullptr ? std::nullopt : std::optional<std::string>(child->text);
}

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
    for (const auto& [attributeName, value] : attributes) {
        if (attributeName == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<XmlElement> ReadXmlFile(const std::filesystem::path& path, std::string& error) {
    const packaging::XercesSession session;
    x::XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setValidationScheme(x::XercesDOMParser::Val_Never);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    FirstError errors;
    parser.setErrorHandler(&errors);
    try {
        parser.parse(path.c_str());
    } catch (const x::XMLException& e) {
        error = Utf8(e.getMessage());
        return std::nullopt;
    } catch (const x::DOMException& e) {
        error = Utf8(e.getMessage());
        return std::nullopt;
    }
    if (!errors.Message().empty()) {
        error = errors.Message();
        return std::nullopt;
    }
    const x::DOMDocument* document = parser.getDocument();
    if (document == nullptr || document->getDocumentElement() == nullptr) {
        error = "no root element";
        return std::nullopt;
    }
    try {
        return Convert(*document->getDocumentElement(), 0);
    } catch (const TooDeep&) {
        error = "elements nested more than " + std::to_string(kMaxDepth) + " deep";
        return std::nullopt;
    }
}

}  // namespace vantrel::verify
