#pragma once
#include <string_view>

namespace vantrel::base {

/// The family of digital-cinema standards a package follows. One value is chosen per export and
/// passed down to every writer; each writer takes its namespaces, labels and elements from it in
/// one place.
enum class Standard { Interop, Smpte };

/// "Interop" or "SMPTE", as the summary and the verifier name the standard.
constexpr std::string_view StandardName(Standard standard) { return standard == Standard::Smpte ? "SMPTE" : "Interop"; }

}  // namespace vantrel::base
