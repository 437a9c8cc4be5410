// ICU's transforms (CLDR transliteration rules): Any-Latin, then Latin-ASCII.
#include "packaging/AsciiTransliteration.h"

#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "base/WideText.h"

namespace vantrel::packaging {

std::wstring TransliteratedToAscii(const std::wstring& text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transliterator) {
        // Without ICU's rules the caller drops every character outside ASCII: a plainer name, still a safe one.
        return text;
    }
    const std::u16string utf16 = base::Utf16FromWide(text);
    icu::UnicodeString transformed(utf16.data(), static_cast<std::int32_t>(utf16.size()));
    transliterator->transliterate(transformed);
    return base::WideFromUtf16(std::u16string(transformed.getBuffer(), static_cast<std::size_t>(transformed.length())));
}

}  // namespace vantrel::packaging
