#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "export/HostParameters.h"

namespace vantrel::exportjob {

/// The subtitle settings of an export, as the host stores them.
struct SubtitleSettings {
    std::filesystem::path file;
    std::string language;
    std::string charset;         // empty: UTF-8 (or UTF-16 with its byte order mark)
    std::filesystem::path font;  // empty: the default font
};

/// The subtitle settings, or none when no subtitle file is set. Raises ExportError for a language
/// that is not an RFC 5646 tag, or for none.
std::optional<SubtitleSettings> ReadSubtitleSettings(const host_api::ExportParamSuite& suite,
                                                     host_api::ExporterId exporterId);

/// True when `tag` has the form of an RFC 5646 language tag: subtags of 1 to 8 letters and digits
/// joined by "-", the first of 2 to 8 letters (or "x" or "i" for private and grandfathered tags).
bool IsLanguageTagForm(const std::string& tag);

}  // namespace vantrel::exportjob
