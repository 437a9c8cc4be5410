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
std::optional<SubtitleSettings> ReadSubtitleSettings(const HostParameters& parameters);

}  // namespace vantrel::exportjob
