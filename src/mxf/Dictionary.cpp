// Lookups in the dictionary of SMPTE 377M / 377-4 / 378M / 379M / 382M / 429-2 / 429-4 labels and keys.
#include "mxf/Dictionary.h"

#include <cstdio>

namespace vantrel::mxf {

bool Matches(const UlEntry& entry, const Ul& ul) {
    for (std::size_t i = 0; i < ul.size(); ++i) {
        const bool ignored = (i == 7 && entry.match != UlMatch::Exact) ||
                             (i == 15 && entry.match == UlMatch::IgnoreVersionAndElementNumber);
        if (!ignored && entry.ul[i] != ul[i]) {
            return false;
        }
    }
    return true;
}

const UlEntry* FindEntry(const Ul& ul) {
    // Exact entries first, so that a label that differs from another only in a byte that some
    // entry ignores is named by its own entry.
    for (const UlEntry& entry : kDictionary) {
        if (entry.ul == ul) {
            return &entry;
        }
    }
    for (const UlEntry& entry : kDictionary) {
        if (Matches(entry, ul)) {
            return &entry;
        }
    }
    return nullptr;
}

const UlEntry* FindProperty(std::uint16_t localTag) {
    for (const UlEntry& entry : kDictionary) {
        if (entry.kind == UlKind::Property && entry.tagKind == TagKind::Static && entry.localTag == localTag) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<base::Standard> StandardOfOperationalPattern(const Ul& operationalPattern) {
    for (const StandardEntries* entries : {&kInteropEntries, &kSmpteEntries}) {
        if (entries->operationalPattern.ul == operationalPattern) {
            return entries->standard;
        }
    }
    return std::nullopt;
}

std::string FormatUl(const Ul& ul) {
    std::string text;
    text.reserve(35);
    char digits[3];
    for (std::size_t i = 0; i < ul.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            text += '.';
        }
        std::snprintf(digits, sizeof digits, "%02x", ul[i]);
        text += digits;
    }
    return text;
}

}  // namespace vantrel::mxf
