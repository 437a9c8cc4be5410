/*
 * Escapes text for XML one char at a time onto the end of a caller's string; the wrapper returns a
 * new string and uses the attribute form, which element content accepts too.
 */
#include "packaging/XmlEscaping.h"

namespace vantrel::packaging {

void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            default:
                // Bytes of multi-byte UTF-8 characters land here unchanged, as none equals an
                // ASCII character.
                out.push_back(c);
        }
    }
}

std::string XmlEscaped(std::string_view text) {
    std::string out;
    AppendXmlEscaped(out, text, true);
    return out;
}

}  // namespace vantrel::packaging
