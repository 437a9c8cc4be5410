#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "base/Standard.h"
#include "export/HostParameters.h"
#include "packaging/CompositionSettings.h"

namespace vantrel::exportjob {

/// The content kinds in the order of packaging::ContentKind, as the composition playlist spells them: "feature",
/// "trailer", "teaser", "short", "test", "advertisement", "rating", "transitional", "psa", "policy".
std::span<const std::string_view> ContentKindNames();
std::string_view ContentKindName(packaging::ContentKind kind);
std::optional<packaging::ContentKind> ContentKindFromName(std::string_view name);

/// True for a field of a naming-convention title: up to 32 letters, digits and "-" ("PG-13"); the convention
/// separates its fields with "_". Empty is allowed (the field is left out).
bool IsNamingField(std::string_view field);

/// The standard the Standard parameter names: Interop for 0 or a parameter set without it, SMPTE for 1. Raises
/// ExportError for any other value.
base::Standard ReadStandard(const HostParameters& parameters);

/// The composition settings the export's parameters give for `standard`, each checked before anything is
/// written: the content kind, the reel markers within the export's `frameCount` frames, the sound's language
/// (RFC 5646) and, when the naming convention is chosen, its fields. Raises ExportError naming the parameter and
/// its value for anything it cannot use.
packaging::CompositionSettings ReadComposition(const HostParameters& parameters, base::Standard standard,
                                               std::int64_t frameCount);

}  // namespace vantrel::exportjob
