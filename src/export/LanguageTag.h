#pragma once
#include <string_view>

namespace vantrel::exportjob {

/// True when `tag` is a well-formed RFC 5646 language tag: a language of 2 or 3 letters (with up to three
/// extended-language subtags) or of 5 to 8, then an optional script (4 letters), region (2 letters or 3 digits),
/// variants, extensions and private use, subtags separated by "-": "en", "de-CH", "zh-Hant-TW", "es-419".
/// Whether the subtags are registered is not checked.
bool IsLanguageTag(std::string_view tag);

}  // namespace vantrel::exportjob
