#pragma once
#include <cstdint>
#include <filesystem>

namespace vantrel::subtitle {

/// The font a package's subtitles are shown in, carried in the package beside them.
struct SubtitleFont {
    std::filesystem::path path;
    std::uintmax_t size = 0;  // bytes
};

/// The family our packages use unless told otherwise: free, in Debian (fonts-liberation2), about
/// 400 kB, with Latin, Greek and Cyrillic.
inline constexpr const char* kDefaultFontFamily = "Liberation Sans";

/// Players may refuse a font larger than this (640 KiB), and checkers say so.
inline constexpr std::uintmax_t kFontSizeLimit = 655360;

/// The regular face of kDefaultFontFamily as fontconfig finds it. Raises SubtitleError when
/// fontconfig finds no such font (it offers another family in its place), naming the package that
/// installs it.
SubtitleFont DefaultFont();

/// The given file, checked to be a TrueType or OpenType font. Raises SubtitleError naming it
/// otherwise.
SubtitleFont FontFromFile(const std::filesystem::path& path);

}  // namespace vantrel::subtitle
