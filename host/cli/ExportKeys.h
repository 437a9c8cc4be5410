// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <optional>

namespace vantrel::hosting::cli {

/// The keys of an encrypted export as the command line sees them: the plug-in's environment that
/// asks for encryption, names the signer and where the DKDM goes, and the DKDM's place beside the
/// package. A package that replaces another has its DKDM written aside until the replacement is
/// complete, so that the old package's keys are never lost to a failed or cancelled export.
class ExportKeys {
public:
    /// Sets VANTREL_DCP_ENCRYPT to 1 when `encrypt` (else 0), and, when it is, VANTREL_DCP_SIGNER
    /// and VANTREL_DCP_DKDM. Throws CliError when not replacing and a DKDM already lies where this
    /// one goes (the keys of an earlier package).
    ExportKeys(bool encrypt, const std::optional<std::filesystem::path>& signer, const std::filesystem::path& output,
               bool replacing);
    /// Removes a DKDM written aside and not committed; never throws.
    ~ExportKeys();
    ExportKeys(const ExportKeys&) = delete;
    ExportKeys& operator=(const ExportKeys&) = delete;

    /// Once the package is in place: a DKDM written aside takes the old one's place.
    void Commit();

    /// The DKDM beside the package, when the export is encrypted.
    const std::optional<std::filesystem::path>& Dkdm() const { return _dkdm; }

private:
    std::optional<std::filesystem::path> _dkdm;
    std::optional<std::filesystem::path> _aside;  // set when replacing
};

}  // namespace vantrel::hosting::cli
