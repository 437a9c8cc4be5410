#include "packaging/ExportJournal.h"

#include <fstream>
#include <map>
#include <sstream>

#include "base/DurableFile.h"
#include "base/Exception.h"
#include "base/FileError.h"
#include "base/WideText.h"
#include "packaging/PackageNaming.h"

namespace vantrel::packaging {
namespace {

constexpr const char* kFirstLine = "vantrel-dcp export journal";
constexpr const char* kSettingPrefix = "setting.";
constexpr const char* kKind = "export journal";

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

[[noreturn]] void Unreadable(const std::filesystem::path& file, const std::string& why) {
    BOOST_THROW_EXCEPTION(base::IOException("cannot read the export journal " + Utf8(file), why));
}

}  // namespace

std::string ExportJournal::Setting(const std::string& key) const {
    for (const auto& [name, value] : settings) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

std::vector<std::wstring> ExportJournal::PackageFileNames() const {
    std::vector<std::wstring> names;
    for (const std::wstring* track : {&pictureFile, &soundFile}) {
        if (!track->empty()) {
            names.push_back(*track);
        }
    }
    if (packingListId != base::Uuid{}) {
        names.push_back(CplFileName(playlistId));
        names.push_back(PklFileName(packingListId));
    }
    for (const base::Standard standard : {base::Standard::Interop, base::Standard::Smpte}) {
        names.push_back(AssetMapFileName(standard));
        names.push_back(VolumeIndexFileName(standard));
    }
    return names;
}

std::filesystem::path ExportJournal::PathIn(const std::filesystem::path& directory) {
    return directory / kFolderName / kFileName;
}

void ExportJournal::Write(const std::filesystem::path& directory) const {
    const std::filesystem::path folder = directory / kFolderName;
    std::error_code error;
    if (!std::filesystem::create_directory(folder, error) && error) {
        BOOST_THROW_EXCEPTION(base::FileError("folder", Utf8(folder), "create", "", error.value()));
    }
    std::ostringstream text;
    text << kFirstLine << '\n';
    for (const auto& [key, value] : settings) {
        text << kSettingPrefix << key << '=' << value << '\n';
    }
    text << "frames=" << frames << '\n'
         << "picture-id=" << base::UuidText(pictureId) << '\n'
         << "sound-id=" << base::UuidText(soundId) << '\n'
         << "playlist-id=" << base::UuidText(playlistId) << '\n'
         << "packing-list-id=" << base::UuidText(packingListId) << '\n'
         << "picture-file=" << base::Utf8FromWide(pictureFile) << '\n'
         << "sound-file=" << base::Utf8FromWide(soundFile) << '\n'
         << "frames-written=" << framesWritten << '\n';
    base::ReplaceFile(Utf8(PathIn(directory)), text.str(), kKind);
}

std::optional<ExportJournal> ExportJournal::Read(const std::filesystem::path& directory) {
    const std::filesystem::path file = PathIn(directory);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kFirstLine) {
        Unreadable(file, "it is not an export journal");
    }
    ExportJournal journal;
    std::map<std::string, std::string> values;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            Unreadable(file, "it holds a line that is not key=value: " + line);
        }
        const std::string key = line.substr(0, equals);
        if (key.starts_with(kSettingPrefix)) {
            journal.settings.emplace_back(key.substr(std::string_view(kSettingPrefix).size()), line.substr(equals + 1));
        } else {
            values[key] = line.substr(equals + 1);
        }
    }
    const auto value = [&](const char* key) {
        const auto found = values.find(key);
        if (found == values.end()) {
            Unreadable(file, std::string("it has no ") + key);
        }
        return found->second;
    };
    const auto count = [&](const char* key) {
        const std::string text = value(key);
        std::int64_t number = 0;
        std::size_t used = 0;
        try {
            number = std::stoll(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || text.empty() || number < 0) {
            Unreadable(file, std::string(key) + " \"" + text + "\" is not a count");
        }
        return number;
    };
    const auto id = [&](const char* key) {
        const auto parsed = base::UuidFromText(value(key));
        if (!parsed) {
            Unreadable(file, std::string(key) + " \"" + value(key) + "\" is not a UUID");
        }
        return *parsed;
    };
    journal.frames = count("frames");
    journal.framesWritten = count("frames-written");
    journal.pictureId = id("picture-id");
    journal.soundId = id("sound-id");
    journal.playlistId = id("playlist-id");
    journal.packingListId = id("packing-list-id");
    journal.pictureFile = base::WideFromUtf8(value("picture-file"));
    journal.soundFile = base::WideFromUtf8(value("sound-file"));
    return journal;
}

void ExportJournal::Remove(const std::filesystem::path& directory) {
    const std::filesystem::path file = PathIn(directory);
    std::error_code error;
    if (!std::filesystem::remove(file, error) && error) {
        BOOST_THROW_EXCEPTION(base::FileError(kKind, Utf8(file), "remove", "", error.value()));
    }
    // Another's files in the folder keep it.
    std::filesystem::remove(file.parent_path(), error);
    base::SyncDirectory(Utf8(directory));
}

}  // namespace vantrel::packaging
