#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Identifiers: random version-4 UUIDs (RFC 4122) and their text forms.
namespace vantrel::base {

/// 16 bytes in text order (the bytes of 11111111-2222-... start with 0x11). std::array compares them byte by
/// byte as unsigned values, byte 0 first, which is the order of the package's maps.
using Uuid = std::array<std::uint8_t, 16>;

/// A new random RFC 4122 version-4 identifier. Every call seeds a fresh generator (Boost.Uuid's random
/// generator, a Mersenne Twister seeded from the system's entropy), so no state carries over from one
/// identifier to the next.
Uuid NewUuid();

/// The 36-character text form: 16 bytes in order as lower-case hexadecimal pairs, "-" after bytes 3, 5, 7 and
/// 9 (8-4-4-4-12). The narrow form goes into documents, the wide one into file names.
std::string UuidText(const Uuid& id);
std::wstring UuidWideText(const Uuid& id);

/// The identifier of a 36-character text form (either case); nothing for any other text.
std::optional<Uuid> UuidFromText(std::string_view text);

}  // namespace vantrel::base
