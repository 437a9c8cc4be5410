// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/PartSettings.h"
#include "packaging/ExportJournal.h"

namespace vantrel::hosting::cli {

/// An export into a package directory that did not finish: the plug-in's journal there
/// (packaging::ExportJournal), and the settings the command line gave it, which this program keeps
/// beside the journal while an export runs.
class InterruptedExport {
public:
    /// The settings file's name in the journal's folder.
    static constexpr const char* kRequestFileName = "request";

    /// The interrupted export in `directory`; nothing when it holds no journal. Throws CliError when
    /// the journal or the settings file cannot be read.
    static std::optional<InterruptedExport> Find(const std::filesystem::path& directory);

    /// Records `request`, the settings of the export about to begin in `directory`, on the disk.
    /// Throws CliError when it cannot.
    static void RecordRequest(const std::filesystem::path& directory, const PartSettings& request);
    /// Removes the record of the settings, and the journal's folder once it is empty; never throws.
    static void RemoveRequest(const std::filesystem::path& directory);

    const packaging::ExportJournal& Journal() const { return _journal; }
    /// The settings the command line gave it; nothing when they were not recorded.
    const std::optional<PartSettings>& Request() const { return _request; }

    /// "1234 of 2400 frames on the disk", or for sound alone "the sound and documents to write".
    std::string Progress() const;

    /// Its files that are there: those of the package it was making (PackageFileNames), the
    /// journal and the settings file, then their folder.
    std::vector<std::filesystem::path> Files() const;

    /// Why `request` cannot resume it: each setting it differs in, as the command line names it, with
    /// both values; empty when none (or when the interrupted export's settings were not recorded).
    std::vector<std::string> Differences(const PartSettings& request) const;

    /// The settings recorded in `directory` of an export begun there, with or without a journal;
    /// nothing when none are. Throws CliError when they cannot be read.
    static std::optional<PartSettings> RecordedRequest(const std::filesystem::path& directory);
    /// The settings `request` differs in from `recorded`, each as Differences names it.
    static std::vector<std::string> Differences(const PartSettings& recorded, const PartSettings& request);

private:
    InterruptedExport(std::filesystem::path directory, packaging::ExportJournal journal,
                      std::optional<PartSettings> request);

    std::filesystem::path _directory;
    packaging::ExportJournal _journal;
    std::optional<PartSettings> _request;
};

}  // namespace vantrel::hosting::cli
