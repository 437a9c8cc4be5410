// SPDX-License-Identifier: MIT
#include "host/media/ImageSequence.h"

#include <cctype>
#include <climits>
#include <string>
#include <system_error>

extern "C" {
#include <libavformat/avformat.h>
}

namespace vantrel::hosting::media {
namespace {

// FFmpeg's name for image `number` of the file name `pattern`; nothing when it numbers no images.
std::optional<std::string> NameOf(const std::string& pattern, std::int64_t number) {
    if (number < 0 || number > INT_MAX) {
        return std::nullopt;  // FFmpeg numbers images with an int
    }
    std::string name(pattern.size() + 32, '\0');
    if (av_get_frame_filename2(name.data(), static_cast<int>(name.size()), pattern.c_str(), static_cast<int>(number),
                               0) < 0) {
        return std::nullopt;
    }
    name.resize(name.find('\0'));
    return name;
}

}  // namespace

bool IsSequencePattern(const std::filesystem::path& path) {
    // A directive in the directory would number directories; FFmpeg is left to read such a path.
    return path.parent_path().string().find('%') == std::string::npos && NameOf(path.filename().string(), 0);
}

std::filesystem::path SequenceImage(const std::filesystem::path& pattern, std::int64_t number) {
    const auto name = NameOf(pattern.filename().string(), number);
    return name ? pattern.parent_path() / *name : pattern;
}

std::optional<std::int64_t> FirstSequenceNumber(const std::filesystem::path& pattern) {
    if (!IsSequencePattern(pattern)) {
        return std::nullopt;
    }
    const std::string filePattern = pattern.filename().string();
    const std::filesystem::path directory = pattern.parent_path().empty() ? "." : pattern.parent_path();
    std::optional<std::int64_t> first;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        // Each run of digits may be the number: it is when the pattern gives this name for it.
        for (std::size_t at = 0; at < name.size();) {
            if (!std::isdigit(static_cast<unsigned char>(name[at]))) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) {
                ++end;
            }
            if (end - at <= 10) {
                const std::int64_t number = std::stoll(name.substr(at, end - at));
                if ((!first || number < *first) && NameOf(filePattern, number) == name) {
                    first = number;
                }
            }
            at = end;
        }
    }
    return first;
}

}  // namespace vantrel::hosting::media
