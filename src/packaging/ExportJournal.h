#pragma once
// The journal an export keeps beside its package while it runs, by which an interrupted export is
// recognised and continued.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Uuid.h"

namespace vantrel::packaging {

/// What an export that has not finished records of itself: the settings it began with, the
/// identifiers and file names of the package it makes, and how many picture frames of the track file
/// were on the disk when the journal was last written. It is written when the export begins, again
/// only after frames have been put on the disk (so that it never claims more than the disk holds),
/// and removed once the finished package is on the disk: a package directory holding a journal holds
/// an interrupted export. It lies in the hidden folder kFolderName of the package directory, as
/// "key=value" lines of UTF-8 text.
struct ExportJournal {
    static constexpr const char* kFolderName = ".vantrel-dcp-resume";
    static constexpr const char* kFileName = "journal";

    /// The settings the export began with, in the order written; a resumed export must have the same.
    std::vector<std::pair<std::string, std::string>> settings;
    std::int64_t frames = 0;  ///< of the export range
    base::Uuid pictureId{};
    base::Uuid soundId{};
    base::Uuid playlistId{};
    base::Uuid packingListId{};
    std::wstring pictureFile;        ///< bare name; empty when the export has no pictures
    std::wstring soundFile;          ///< bare name; empty when it has no sound
    std::int64_t framesWritten = 0;  ///< picture frames on the disk

    /// The value of the setting `key`; empty when there is none.
    std::string Setting(const std::string& key) const;

    /// The bare names of every file the export writes into the package directory: the track files,
    /// the playlist and the packing list once their identifiers are drawn, and the asset map and volume
    /// index under either standard's name.
    std::vector<std::wstring> PackageFileNames() const;

    /// The journal's path in the package directory `directory`.
    static std::filesystem::path PathIn(const std::filesystem::path& directory);

    /// Makes the journal's folder and replaces the journal in it as a whole (base::ReplaceFile), so
    /// that a crash or a power cut leaves the previous journal or this one. Raises base::FileError.
    void Write(const std::filesystem::path& directory) const;

    /// The journal in `directory`; nothing when there is none. Raises base::IOException naming the
    /// file when it cannot be read or is not a journal.
    static std::optional<ExportJournal> Read(const std::filesystem::path& directory);

    /// Removes the journal, and its folder once that is empty, and puts the directory on the disk.
    /// Raises base::FileError when the journal cannot be removed.
    static void Remove(const std::filesystem::path& directory);
};

}  // namespace vantrel::packaging
