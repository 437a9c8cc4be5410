// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantrel::hosting::cli {

/// How an export was asked for, as "key=value" lines in a small text file. A farm's part writes one
/// beside its package only once the package is complete, so the file also says that the part is done;
/// merge and the farm compare parts by it. An export being made keeps one beside its journal, which a
/// resumed export is compared with.
class PartSettings {
public:
    /// The first line of each kind of file.
    static constexpr const char* kPartFile = "vantrel-dcp part settings";
    static constexpr const char* kExportFile = "vantrel-dcp export settings";

    /// The keys that differ from part to part: which part, and its own frames.
    static const std::vector<std::string>& PartKeys();
    /// The keys the farm knows before any part runs: what the command line asked for.
    static const std::vector<std::string>& RequestKeys();

    void Set(const std::string& key, const std::string& value) { _values[key] = value; }
    /// The value of `key`; empty when it is not set.
    std::string Get(const std::string& key) const;

    /// Writes the file whole or not at all, and on the disk (base::ReplaceFile), opening with
    /// `firstLine`. Raises CliError on failure.
    void Write(const std::filesystem::path& file, const char* firstLine = kPartFile) const;
    /// Reads a file Write wrote with `firstLine`. Raises CliError when it cannot be read or is not such a file.
    static PartSettings Read(const std::filesystem::path& file, const char* firstLine = kPartFile);

    /// The keys whose values differ between the two, the keys in `ignored` left out.
    std::vector<std::string> Differences(const PartSettings& other, const std::vector<std::string>& ignored) const;
    /// The same, comparing only the keys in `keys`.
    std::vector<std::string> DifferencesIn(const PartSettings& other, const std::vector<std::string>& keys) const;

private:
    std::map<std::string, std::string> _values;
};

}  // namespace vantrel::hosting::cli
