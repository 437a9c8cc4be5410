#include "export/SubtitleSettings.h"

#include "base/Exception.h"
#include "export/ExportError.h"
#include "export/LanguageTag.h"
#include "export/ParamIds.h"

namespace vantrel::exportjob {

std::optional<SubtitleSettings> ReadSubtitleSettings(const HostParameters& parameters) {
    SubtitleSettings settings;
    settings.file = parameters.Text(paramid::SubtitleFile);
    if (settings.file.empty()) {
        return std::nullopt;
    }
    settings.language = parameters.Text(paramid::SubtitleLanguage);
    if (settings.language.empty()) {
        BOOST_THROW_EXCEPTION(ExportError(std::string(paramid::SubtitleLanguage) +
                                          " is empty: subtitles need their language (an RFC 5646 tag such as "
                                          "\"fr\" or \"pt-BR\")"));
    }
    if (!IsLanguageTag(settings.language)) {
        BOOST_THROW_EXCEPTION(ExportError(std::string(paramid::SubtitleLanguage) + " \"" + settings.language +
                                          "\" is not an RFC 5646 language tag (such as \"fr\" or \"pt-BR\")"));
    }
    settings.charset = parameters.Text(paramid::SubtitleCharset);
    settings.font = parameters.Text(paramid::SubtitleFont);
    return settings;
}

}  // namespace vantrel::exportjob
