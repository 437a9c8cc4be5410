#include "export/CompositionParameters.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/Exception.h"
#include "export/ExportError.h"
#include "export/LanguageTag.h"
#include "export/ParamIds.h"
#include "export/ReelMarkers.h"

namespace vantrel::exportjob {
namespace {

constexpr std::array<std::string_view, 10> kKindNames = {"feature",       "trailer", "teaser",       "short", "test",
                                                         "advertisement", "rating",  "transitional", "psa",   "policy"};
constexpr std::size_t kNamingFieldLength = 32;

[[noreturn]] void Refuse(const char* id, const std::string& why) {
    BOOST_THROW_EXCEPTION(ExportError(std::string(id) + " " + why));
}

}  // namespace

std::span<const std::string_view> ContentKindNames() { return kKindNames; }

std::string_view ContentKindName(packaging::ContentKind kind) { return kKindNames.at(static_cast<std::size_t>(kind)); }

std::optional<packaging::ContentKind> ContentKindFromName(std::string_view name) {
    const auto found = std::find(kKindNames.begin(), kKindNames.end(), name);
    if (found == kKindNames.end()) {
        return std::nullopt;
    }
    return static_cast<packaging::ContentKind>(found - kKindNames.begin());
}

bool IsNamingField(std::string_view field) {
    return field.size() <= kNamingFieldLength && std::all_of(field.begin(), field.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

base::Standard ReadStandard(const HostParameters& parameters) {
    const std::int32_t value = parameters.IntegerOr(paramid::Standard, 0);
    if (value != 0 && value != 1) {
        Refuse(paramid::Standard, "holds " + std::to_string(value) + ", neither 0 (Interop) nor 1 (SMPTE)");
    }
    return value == 1 ? base::Standard::Smpte : base::Standard::Interop;
}

packaging::CompositionSettings ReadComposition(const HostParameters& parameters, base::Standard standard,
                                               std::int64_t frameCount) {
    packaging::CompositionSettings composition;
    composition.standard = standard;

    const std::int32_t kind = parameters.IntegerOr(paramid::ContentKind, 0);
    if (kind < 0 || kind >= static_cast<std::int32_t>(kKindNames.size())) {
        Refuse(paramid::ContentKind, "holds " + std::to_string(kind) + ", not a content kind (0 to " +
                                         std::to_string(kKindNames.size() - 1) + ")");
    }
    composition.kind = static_cast<packaging::ContentKind>(kind);
    composition.markers = ParseReelMarkers(parameters.Text(paramid::ReelMarkers), frameCount);

    composition.audioLanguage = parameters.Text(paramid::AudioLanguage);
    if (!composition.audioLanguage.empty() && !IsLanguageTag(composition.audioLanguage)) {
        Refuse(paramid::AudioLanguage, "\"" + composition.audioLanguage + "\" is not an RFC 5646 language tag");
    }

    const std::int32_t naming = parameters.IntegerOr(paramid::NamingConvention, 0);
    if (naming != 0 && naming != 1) {
        Refuse(paramid::NamingConvention, "holds " + std::to_string(naming) + ", neither 0 nor 1");
    }
    if (naming == 1) {
        packaging::NamingFields fields;
        const std::pair<const char*, std::string*> texts[] = {{paramid::NamingTerritory, &fields.territory},
                                                              {paramid::NamingRating, &fields.rating},
                                                              {paramid::NamingStudio, &fields.studio},
                                                              {paramid::NamingFacility, &fields.facility}};
        for (const auto& [id, field] : texts) {
            *field = parameters.Text(id);
            if (!IsNamingField(*field)) {
                Refuse(id, "\"" + *field +
                               "\" is not a field of the naming convention (up to 32 letters, digits "
                               "and \"-\")");
            }
        }
        composition.naming = fields;
    }
    return composition;
}

}  // namespace vantrel::exportjob
