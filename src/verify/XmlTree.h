#pragma once
// A packaging document read into a small tree of its own: namespace, local name, text, attributes
// and children of each element. Xerces-C parses it; nothing of Xerces leaves the implementation.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::verify {

/// One element: names and text in UTF-8.
struct XmlElement {
    std::string namespaceUri;
    std::string localName;
    std::string text;  ///< its character data, trimmed of surrounding white space
    /// Its attributes by local name, namespace declarations left out.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    /// The first child of that local name (in any namespace), or nullptr.
    const XmlElement* Child(std::string_view name) const;
    /// Every child of that local name, in order.
    std::vector<const XmlElement*> Children(std::string_view name) const;
    /// The text of the first child of that name; nothing when there is no such child.
    std::optional<std::string> ChildText(std::string_view name) const;
    /// The value of the attribute of that local name; nothing when it has none.
    std::optional<std::string> Attribute(std::string_view name) const;
};

/// Parses the XML file at `path` with namespaces, without validation and without loading any
/// external entity or DTD. Returns the root element, or nothing with `error` saying where the file
/// stops being well-formed ("line 3, column 7: ...").
std::optional<XmlElement> ReadXmlFile(const std::filesystem::path& path, std::string& error);

}  // namespace vantrel::verify
