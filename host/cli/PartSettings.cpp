// SPDX-License-Identifier: MIT
#include "host/cli/PartSettings.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "base/DurableFile.h"
#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {

const std::vector<std::string>& PartSettings::PartKeys() {
    static const std::vector<std::string> keys{"part", "part-first-frame", "part-frames"};
    return keys;
}

const std::vector<std::string>& PartSettings::RequestKeys() {
    static const std::vector<std::string> keys{"version",
                                               "input",
                                               "start",
                                               "duration",
                                               "frame-rate",
                                               "container",
                                               "sound",
                                               "video",
                                               "parts",
                                               "standard",
                                               "encrypt",
                                               "resolution",
                                               "frame-mapping",
                                               "kind",
                                               "markers",
                                               "audio-language",
                                               "naming",
                                               "subtitles",
                                               "subtitle-language",
                                               "subtitle-charset",
                                               "subtitle-font",
                                               "burn-subtitles"};
    return keys;
}

std::string PartSettings::Get(const std::string& key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? std::string() : found->second;
}

void PartSettings::Write(const std::filesystem::path& file, const char* firstLine) const {
    std::ostringstream text;
    text << firstLine << '\n';
    for (const auto& [key, value] : _values) {
        text << key << '=' << value << '\n';
    }
    try {
        base::ReplaceFile(file.string(), text.str(), "settings file");
    } catch (const std::exception& error) {
        throw CliError(std::string("cannot write ") + error.what());
    }
}

PartSettings PartSettings::Read(const std::filesystem::path& file, const char* firstLine) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != firstLine) {
        throw CliError(file.string() + (std::string_view(firstLine) == kPartFile
                                            ? " is not a part's settings file"
                                            : " is not an export's settings file"));
    }
    PartSettings settings;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            throw CliError(file.string() + " holds a line that is not key=value: " + line);
        }
        settings._values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return settings;
}

std::vector<std::string> PartSettings::Differences(const PartSettings& other,
                                                   const std::vector<std::string>& ignored) const {
    std::set<std::string> keys;
    for (const auto& entry : _values) {
        keys.insert(entry.first);
    }
    for (const auto& entry : other._values) {
        keys.insert(entry.first);
    }
    std::vector<std::string> compared;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(compared), [&ignored](const std::string& key) {
        return std::find(ignored.begin(), ignored.end(), key) == ignored.end();
    });
    return DifferencesIn(other, compared);
}

std::vector<std::string> PartSettings::DifferencesIn(const PartSettings& other,
                                                     const std::vector<std::string>& keys) const {
    std::vector<std::string> differing;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(differing),
                 [&](const std::string& key) { return Get(key) != other.Get(key); });
    return differing;
}

}  // namespace vantrel::hosting::cli
