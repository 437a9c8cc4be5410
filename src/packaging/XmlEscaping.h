#pragma once
#include <string>
#include <string_view>

namespace vantrel::packaging {

/// Appends text with the characters XML and HTML give a meaning escaped: & < > always, " as well when the text
/// goes into an attribute.
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute);

/// The text escaped for an element or an attribute alike.
std::string XmlEscaped(std::string_view text);

}  // namespace vantrel::packaging
