#pragma once
// The lexical forms of the XML Schema simple types that the SMPTE packaging schemas give their
// elements (XML Schema part 2), as the documents' text must spell them.
#include <cstdint>
#include <string_view>

namespace vantrel::verify {

/// What an element holds, by its type in the schema.
enum class ValueForm : std::uint8_t {
    Elements,            ///< child elements, as its rule lists them
    Anything,            ///< content the verifier does not look into (signatures, key info)
    Text,                ///< xs:string, xs:anyURI and the user text types: any text
    Uuid,                ///< "urn:uuid:" and a UUID, as the schemas' UUID pattern has it
    DateTime,            ///< xs:dateTime
    PositiveInteger,     ///< xs:positiveInteger
    NonNegativeInteger,  ///< xs:nonNegativeInteger
    Long,                ///< xs:long
    Rational,            ///< the playlist's Rational: a list of two xs:long
    Boolean,             ///< xs:boolean
    Language,            ///< xs:language
};

/// True when `text` (trimmed of surrounding white space) is of `form`; any text is of Elements,
/// Anything and Text.
bool IsOfForm(ValueForm form, std::string_view text);

/// What a value of `form` looks like, for messages: "a date and time such as
/// 2024-05-01T12:00:00+00:00".
std::string_view FormDescription(ValueForm form);

}  // namespace vantrel::verify
