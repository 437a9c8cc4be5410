// SPDX-License-Identifier: MIT
#include "host/cli/PartSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {
namespace {

constexpr const char* kFirstLine = "vantrel-dcp part settings";

}  // namespace

const std::vector<std::string>& PartSettings::PartKeys() {
    static const std::vector<std::string> keys{"part", "part-first-frame", "part-frames"};
    return keys;
}

const std::vector<std::string>& PartSettings::RequestKeys() {
    static const std::vector<std::string> keys{
        "version", "input",    "start",      "duration",      "frame-rate", "container", "sound",          "video",
        "parts",   "standard", "resolution", "frame-mapping", "kind",       "markers",   "audio-language", "naming"};
    return keys;
}

std::string PartSettings::Get(const std::string& key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? std::string() : found->second;
}

void PartSettings::Write(const std::filesystem::path& file) const {
    const std::filesystem::path temporary = file.string() + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kFirstLine << '\n';
        for (const auto& [key, value] : _values) {
            out << key << '=' << value << '\n';
        }
        out.close();
        if (!out) {
            throw CliError("cannot write " + temporary.string() + ": " + std::strerror(errno));
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        throw CliError("cannot write " + file.string() + ": " + error.message());
    }
}

PartSettings PartSettings::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kFirstLine) {
        throw CliError(file.string() + " is not a part's settings file");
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
