#pragma once
// Text of any script written with ASCII letters, for names that must stay ASCII.
#include <string>

namespace vantrel::packaging {

/// `text` romanised and stripped of its accents ("Café" gives "Cafe", "Фильм" "Fil'm", "映画"
/// "ying hua"), as Unicode's Any-Latin and Latin-ASCII transforms do. Characters that neither
/// transform has an ASCII form for are left as they are, for the caller to drop.
std::wstring TransliteratedToAscii(const std::wstring& text);

}  // namespace vantrel::packaging
