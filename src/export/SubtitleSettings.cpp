#include "export/SubtitleSettings.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/Exception.h"
#include "export/ExportError.h"
#include "export/ParamIds.h"

namespace vantrel::exportjob {
namespace {

constexpr std::int32_t kMostTextBytes = 65536;

// The UTF-8 text of a text setting's private data; empty when the host holds none.
std::string Text(const host_api::ExportParamSuite& suite, host_api::ExporterId exporterId, const char* id) {
    std::int32_t size = 0;
    if (suite.getPrivateData(exporterId, 0, id, &size, nullptr) != host_api::kResultOk || size <= 0) {
        return {};
    }
    if (size > kMostTextBytes) {
        BOOST_THROW_EXCEPTION(ExportError(std::string(id) + " holds " + std::to_string(size) +
                                          " bytes of text, more than a setting takes"));
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (suite.getPrivateData(exporterId, 0, id, &size, bytes.data()) != host_api::kResultOk) {
        return {};
    }
    std::string text(bytes.begin(), bytes.begin() + std::clamp(size, 0, kMostTextBytes));
    // A host may keep the terminating zero of a C string.
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

}  // namespace

bool IsLanguageTagForm(const std::string& tag) {
    std::vector<std::string> subtags(1);
    for (const char c : tag) {
        if (c == '-') {
            subtags.emplace_back();
        } else if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
            subtags.back().push_back(c);
        } else {
            return false;
        }
    }
    const auto sized = [](const std::string& s) { return !s.empty() && s.size() <= 8; };
    if (!std::all_of(subtags.begin(), subtags.end(), sized)) {
        return false;
    }
    const std::string& first = subtags.front();
    const bool letters = std::all_of(first.begin(), first.end(), [](char c) { return std::isalpha(c) != 0; });
    return letters && (first.size() >= 2 || ((first == "x" || first == "i") && subtags.size() > 1));
}

std::optional<SubtitleSettings> ReadSubtitleSettings(const host_api::ExportParamSuite& suite,
                                                     host_api::ExporterId exporterId) {
    SubtitleSettings settings;
    settings.file = Text(suite, exporterId, paramid::SubtitleFile);
    if (settings.file.empty()) {
        return std::nullopt;
    }
    settings.language = Text(suite, exporterId, paramid::SubtitleLanguage);
    if (settings.language.empty()) {
        BOOST_THROW_EXCEPTION(ExportError(std::string(paramid::SubtitleLanguage) +
                                          " is empty: subtitles need their language (an RFC 5646 tag such as "
                                          "\"fr\" or \"pt-BR\")"));
    }
    if (!IsLanguageTagForm(settings.language)) {
        BOOST_THROW_EXCEPTION(ExportError(std::string(paramid::SubtitleLanguage) + " \"" + settings.language +
                                          "\" is not an RFC 5646 language tag (such as \"fr\" or \"pt-BR\")"));
    }
    settings.charset = Text(suite, exporterId, paramid::SubtitleCharset);
    settings.font = Text(suite, exporterId, paramid::SubtitleFont);
    return settings;
}

}  // namespace vantrel::exportjob
