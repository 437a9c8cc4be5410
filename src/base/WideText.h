#pragma once
#include <string>
#include <string_view>

namespace vantrel::base {

/// Conversions between the wide strings of paths and titles and the UTF-8 and UTF-16 the files and
/// the host use. wchar_t holds UTF-32 on Linux and UTF-16 on Windows; both are handled.
/// Invalid sequences become U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);
std::u16string Utf16FromWide(std::wstring_view text);
std::wstring WideFromUtf16(std::u16string_view text);

}  // namespace vantrel::base
