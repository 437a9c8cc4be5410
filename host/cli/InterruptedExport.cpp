// SPDX-License-Identifier: MIT
#include "host/cli/InterruptedExport.h"

#include <map>
#include <system_error>
#include <utility>

#include "base/DurableFile.h"
#include "base/WideText.h"
#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::wstring& name) {
    const std::string utf8 = base::Utf8FromWide(name);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

fs::path RequestFile(const fs::path& directory) {
    return directory / packaging::ExportJournal::kFolderName / InterruptedExport::kRequestFileName;
}

// The option a recorded setting comes from, as a message names it.
std::string OptionName(const std::string& key) {
    static const std::map<std::string, std::string> names{
        {"version", "vantrel-dcp version"},
        {"input", "input"},
        {"input-size", "input's size in bytes"},
        {"video", "pictures (--no-video)"},
        {"parts", "number of parts (--part)"},
        {"frame-rate", "--frame-rate"},
        {"markers", "reel markers (--marker)"},
        {"naming", "naming convention's fields (--isdcf, --territory, --rating, --studio, --facility)"},
    };
    const auto found = names.find(key);
    return found != names.end() ? found->second : "--" + key;
}

// A recorded value as a user gave it; the words for an option not given.
std::string Shown(const std::string& value) {
    if (value.empty() || value == "-" || value == "default" || value == "auto" || value == "frame-rate" ||
        value == "first") {
        return "not given";
    }
    return value;
}

}  // namespace

InterruptedExport::InterruptedExport(fs::path directory, packaging::ExportJournal journal,
                                     std::optional<PartSettings> request)
    : _directory(std::move(directory)), _journal(std::move(journal)), _request(std::move(request)) {}

std::optional<InterruptedExport> InterruptedExport::Find(const fs::path& directory) {
    std::optional<packaging::ExportJournal> journal;
    try {
        journal = packaging::ExportJournal::Read(directory);
    } catch (const std::exception& error) {
        throw CliError(error.what());
    }
    if (!journal) {
        return std::nullopt;
    }
    return InterruptedExport(directory, std::move(*journal), RecordedRequest(directory));
}

std::optional<PartSettings> InterruptedExport::RecordedRequest(const fs::path& directory) {
    std::error_code error;
    if (!fs::exists(RequestFile(directory), error)) {
        return std::nullopt;
    }
    return PartSettings::Read(RequestFile(directory), PartSettings::kExportFile);
}

void InterruptedExport::RecordRequest(const fs::path& directory, const PartSettings& request) {
    const fs::path folder = directory / packaging::ExportJournal::kFolderName;
    std::error_code error;
    fs::create_directory(folder, error);
    if (error) {
        throw CliError("cannot make " + folder.string() + ": " + error.message());
    }
    request.Write(RequestFile(directory), PartSettings::kExportFile);
}

void InterruptedExport::RemoveRequest(const fs::path& directory) {
    std::error_code error;
    fs::remove(RequestFile(directory), error);
    fs::remove(directory / packaging::ExportJournal::kFolderName, error);  // only when it is empty
    try {
        base::SyncDirectory(directory.string());
    } catch (const std::exception&) {
        // The package is complete; a leftover settings file would only be removed again.
    }
}

std::string InterruptedExport::Progress() const {
    if (_journal.pictureFile.empty()) {
        return "its sound and documents to write";
    }
    return std::to_string(_journal.framesWritten) + " of " + std::to_string(_journal.frames) + " frames on the disk";
}

std::vector<fs::path> InterruptedExport::Files() const {
    std::vector<fs::path> files;
    std::error_code error;
    for (const std::wstring& name : _journal.PackageFileNames()) {
        const fs::path file = _directory / PathOf(name);
        if (fs::exists(fs::symlink_status(file, error))) {
            files.push_back(file);
        }
    }
    const fs::path folder = _directory / packaging::ExportJournal::kFolderName;
    for (const fs::path& file : {packaging::ExportJournal::PathIn(_directory), RequestFile(_directory)}) {
        if (fs::exists(fs::symlink_status(file, error))) {
            files.push_back(file);
        }
    }
    files.push_back(folder);
    return files;
}

std::vector<std::string> InterruptedExport::Differences(const PartSettings& request) const {
    return _request ? Differences(*_request, request) : std::vector<std::string>{};
}

std::vector<std::string> InterruptedExport::Differences(const PartSettings& recorded, const PartSettings& request) {
    std::vector<std::string> differences;
    for (const std::string& key : recorded.Differences(request, {})) {
        differences.push_back("its " + OptionName(key) + " was " + Shown(recorded.Get(key)) + " and is now " +
                              Shown(request.Get(key)));
    }
    return differences;
}

}  // namespace vantrel::hosting::cli
