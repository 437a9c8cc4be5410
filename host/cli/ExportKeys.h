// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <optional>

namespace vantrel::hosting::cli {

/// The keys of an encrypted export as the command line sees them: the plug-in's environment that
/// names the signer, the DKDM whose keys the export shares (a farm's) and where its own DKDM goes,
/// beside the package (whether to encrypt is a setting of the plug-in's dialog). The plug-in writes that DKDM before
/// the first frame when its keys are new; a package that replaces another has it written aside until the replacement is
/// complete, so that the old package's keys are never lost to a failed or cancelled export.
class ExportKeys {
public:
    struct Request {
        bool encrypt = false;
        std::optional<std::filesystem::path> signer = {};
        std::filesystem::path output;  ///< the package directory
        bool replacing = false;        ///< the package takes the place of another
        bool resuming = false;         ///< the export continues an interrupted one, whose DKDM it reads
        std::optional<std::filesystem::path> shared = {};  ///< the DKDM of the keys to use instead of new ones
    };

    /// When `request.encrypt`, sets VANTREL_DCP_SIGNER and VANTREL_DCP_DKDM; VANTREL_DCP_KEYS names the
    /// shared DKDM, or is empty. Throws CliError when a new export that replaces nothing would write its DKDM where
    /// one already lies (the keys of an earlier package).
    explicit ExportKeys(const Request& request);
    /// Removes a DKDM written aside and not committed, and one this export wrote beside a package
    /// that is not kept; never throws.
    ~ExportKeys();
    ExportKeys(const ExportKeys&) = delete;
    ExportKeys& operator=(const ExportKeys&) = delete;

    /// The package stays, complete or to be resumed: so does its DKDM.
    void Keep() { _keep = true; }
    /// Once the package is in place: a DKDM written aside takes the old one's place.
    void Commit();

    /// The DKDM beside the package, when the export is encrypted.
    const std::optional<std::filesystem::path>& Dkdm() const { return _dkdm; }

private:
    std::optional<std::filesystem::path> _dkdm;
    std::optional<std::filesystem::path> _aside;  // set when replacing
    bool _new = false;                            // the DKDM was not there when the export began
    bool _keep = false;
};

}  // namespace vantrel::hosting::cli
