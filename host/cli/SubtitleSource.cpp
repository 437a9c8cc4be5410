// SPDX-License-Identifier: MIT
#include "host/cli/SubtitleSource.h"

#include <unistd.h>

#include <cstddef>
#include <system_error>
#include <vector>

#include "export/ParamIds.h"
#include "host/cli/CliError.h"
#include "host/media/SubtitleStreamCopy.h"

namespace vantrel::hosting::cli {
namespace {

constexpr const char* kFromInput = "input";

std::vector<std::byte> Bytes(const std::string& text) {
    std::vector<std::byte> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = static_cast<std::byte>(text[i]);
    }
    return bytes;
}

}  // namespace

SubtitleSource::SubtitleSource(const SubtitleRequest& request, const std::filesystem::path& input) : _request(request) {
    if (request.language.empty() && !request.burn) {
        throw CliError("--subtitles needs --subtitle-language, the subtitles' RFC 5646 language tag (e.g. fr, pt-BR)");
    }
    if (request.source != kFromInput) {
        _file = std::filesystem::absolute(request.source);
        return;
    }
    if (input.empty()) {
        throw CliError("--subtitles input needs an input file; the demonstration sequence has no subtitles");
    }
    MakeCopyFolder();
    _file = media::CopySubtitleStream(input, _copyFolder, "subtitles");
}

void SubtitleSource::MakeCopyFolder() {
    if (!_copyFolder.empty()) {
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantrel-dcp-subtitles-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directory(folder, error)) {
        throw CliError("cannot create " + folder.string() + " for the subtitles: " + error.message());
    }
    _copyFolder = folder;
}

void SubtitleSource::Retime(media::PlaybackSpeed speed) {
    if (_request.burn || speed.Normal()) {
        return;
    }
    MakeCopyFolder();
    _file = media::CopySubtitleStream(_file, _copyFolder, "retimed", speed);
}

SubtitleSource::~SubtitleSource() {
    if (!_copyFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(_copyFolder, error);
    }
}

void SubtitleSource::SetParams(ParamStore& params) const {
    if (_request.burn) {
        return;
    }
    params.SetPrivateDataBytes(exportjob::paramid::SubtitleFile, Bytes(_file.string()));
    params.SetPrivateDataBytes(exportjob::paramid::SubtitleLanguage, Bytes(_request.language));
    params.SetPrivateDataBytes(exportjob::paramid::SubtitleCharset, Bytes(_request.charset));
    params.SetPrivateDataBytes(
        exportjob::paramid::SubtitleFont,
        Bytes(_request.font.empty() ? std::string() : std::filesystem::absolute(_request.font).string()));
}

}  // namespace vantrel::hosting::cli
