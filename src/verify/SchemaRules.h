#pragma once
// The element structure that the SMPTE packaging schemas give each document, as tables: what each
// element holds, in which order, how often. The verifier checks a document against its table
// instead of loading the schemas themselves.
#include <cstdint>
#include <span>
#include <string_view>

#include "base/Standard.h"
#include "verify/SchemaValues.h"

namespace vantrel::verify {

/// One element of a schema's sequence.
struct ElementRule {
    std::string_view name;
    ValueForm form = ValueForm::Text;
    std::uint8_t minOccurs = 1;
    bool repeats = false;  ///< maxOccurs unbounded; otherwise at most once
    /// Its children, in their order, for ValueForm::Elements.
    std::span<const ElementRule> children = {};
    /// Its namespace; empty: the document's own.
    std::string_view namespaceUri = {};
    /// Elements of other namespaces may follow its children (xs:any namespace="##other").
    bool othersAllowed = false;
    /// An attribute it must carry; empty when none.
    std::string_view requiredAttribute = {};
};

/// The packaging documents.
enum class DocumentKind : std::uint8_t { AssetMap, VolumeIndex, PackingList, CompositionPlaylist };

/// The root rule of the document of `standard`; nothing for Interop, whose documents the verifier
/// reads element by element as before.
const ElementRule* SchemaOf(base::Standard standard, DocumentKind kind);

/// The namespace of the composition metadata elements of ST 429-16.
inline constexpr std::string_view kCompositionMetadataNamespace =
    "http://www.smpte-ra.org/schemas/429-16/2014/CPL-Metadata";

}  // namespace vantrel::verify
