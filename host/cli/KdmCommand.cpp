// SPDX-License-Identifier: MIT
#include "host/cli/KdmCommand.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

#include "base/Uuid.h"
#include "crypto/Certificate.h"
#include "crypto/CryptoError.h"
#include "crypto/Dkdm.h"
#include "crypto/Kdm.h"
#include "crypto/SecretFile.h"
#include "crypto/SignedComposition.h"
#include "crypto/SignerChain.h"
#include "host/cli/CliError.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/PreviousPackage.h"
#include "host/cli/SignerCommand.h"

namespace vantrel::hosting::cli {
namespace {

using Time = std::chrono::system_clock::time_point;

std::string Portable(const std::string& text) {
    std::string portable;
    for (const char c : text) {
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (kept) {
            portable += c;
        } else if (!portable.empty() && portable.back() != '_') {
            portable += '_';
        }
    }
    while (!portable.empty() && (portable.back() == '_' || portable.back() == '.')) {
        portable.pop_back();
    }
    return portable;
}

std::string Minutes(Time time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &parts);
    return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

crypto::Certificate TargetOf(const std::filesystem::path& path) {
    std::string pem;
    try {
        pem = crypto::ReadWholeFile(path);
    } catch (const base::IOException&) {
        throw CliError("cannot read the target certificate " + path.string());
    }
    try {
        const std::vector<crypto::Certificate> certificates = crypto::Certificate::AllFromPem(pem, path.string());
        // A file of a whole chain names the device by its leaf.
        const auto leaf = std::find_if(certificates.begin(), certificates.end(),
                                       [](const crypto::Certificate& c) { return !c.IsAuthority(); });
        return leaf != certificates.end() ? *leaf : certificates.front();
    } catch (const crypto::CryptoError&) {
        throw CliError("the target " + path.string() + " is not a certificate (PEM, \"-----BEGIN CERTIFICATE-----\")");
    }
}

crypto::SignedComposition PlaylistOf(const std::filesystem::path& package) {
    if (!std::filesystem::is_directory(package)) {
        throw CliError("the package " + package.string() + " is not a directory");
    }
    std::vector<crypto::SignedComposition> playlists;
    const PreviousPackage documents(package);
    for (const std::filesystem::path& document : documents.Documents()) {
        try {
            playlists.push_back(crypto::ReadComposition(crypto::ReadWholeFile(document), document.string(),
                                                        std::chrono::system_clock::now()));
        } catch (const crypto::CryptoError&) {
            // Not a playlist: the asset map, the packing list.
        }
    }
    if (playlists.size() != 1) {
        throw CliError("the package " + package.string() + " holds " + std::to_string(playlists.size()) +
                       " composition playlists; a KDM is for one");
    }
    if (playlists.front().keyIds.empty()) {
        throw CliError("the package " + package.string() + " is not encrypted: its playlist names no key");
    }
    return playlists.front();
}

crypto::KdmFormulation FormulationOf(const std::string& name) {
    for (const crypto::KdmFormulation formulation :
         {crypto::KdmFormulation::ModifiedTransitional1, crypto::KdmFormulation::DciAny,
          crypto::KdmFormulation::DciSpecific}) {
        if (crypto::FormulationName(formulation) == name) {
            return formulation;
        }
    }
    throw CliError("\"" + name + "\" is not a formulation: give modified-transitional-1, dci-any or dci-specific");
}

// The package's keys, from a DKDM that our signer can open and that is this playlist's.
crypto::KdmContent KeysOf(const std::filesystem::path& path, const crypto::SignedComposition& playlist,
                          const crypto::SignerChain& signer) {
    if (!std::filesystem::exists(path)) {
        throw CliError("there is no DKDM " + path.string() + "; give the package's with --dkdm FILE");
    }
    crypto::KdmContent dkdm;
    try {
        dkdm = crypto::ReadDkdm(path, signer);
    } catch (const crypto::CryptoError& error) {
        throw CliError(error.what());
    }
    if (dkdm.compositionId != playlist.id) {
        throw CliError("the DKDM " + path.string() +
                       " is for the playlist urn:uuid:" + base::UuidText(dkdm.compositionId) + " (" +
                       Quoted(dkdm.contentTitle) + "), not this package's urn:uuid:" + base::UuidText(playlist.id) +
                       " (" + Quoted(playlist.contentTitle) + ")");
    }
    for (const base::Uuid& id : playlist.keyIds) {
        if (std::none_of(dkdm.keys.begin(), dkdm.keys.end(),
                         [&id](const crypto::ContentKey& key) { return key.id == id; })) {
            throw CliError("the DKDM " + path.string() +
                           " holds no key for the playlist's KeyId urn:uuid:" + base::UuidText(id));
        }
    }
    return dkdm;
}

}  // namespace

std::optional<Time> ParseWindowTime(const std::string& text) {
    int year = 0, month = 0, day = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 || consumed != 10) {
        return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0;
    std::string rest = text.substr(10);
    if (!rest.empty() && (rest[0] == 'T' || rest[0] == ' ')) {
        int length = 0;
        if (std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &hour, &minute, &length) != 2 || length != 5) {
            return std::nullopt;
        }
        rest.erase(0, 6);
        if (rest.starts_with(':')) {
            if (std::sscanf(rest.c_str() + 1, "%2d%n", &second, &length) != 1 || length != 2) {
                return std::nullopt;
            }
            rest.erase(0, 3);
        }
    }
    int offset = 0;
    if (rest == "Z" || rest.empty()) {
        offset = 0;
    } else {
        int zoneHours = 0, zoneMinutes = 0, length = 0;
        if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') ||
            std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &zoneHours, &zoneMinutes, &length) != 2 || length != 5) {
            return std::nullopt;
        }
        offset = (rest[0] == '-' ? -1 : 1) * (zoneHours * 60 + zoneMinutes);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return crypto::TimeOfFields(year, month, day, hour, minute, second, offset);
}

std::string KdmFileName(const std::string& title, const std::string& target, Time from, Time until) {
    return "KDM_" + Portable(title) + "_" + Portable(target) + "_" + Minutes(from) + "_" + Minutes(until) + ".xml";
}

int RunKdm(const KdmRequest& request, std::FILE* out) {
    const crypto::KdmFormulation formulation = FormulationOf(request.formulation);
    const std::optional<Time> from = request.from.empty()
                                         ? std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now())
                                         : ParseWindowTime(request.from);
    const std::optional<Time> until = ParseWindowTime(request.until);
    if (!from || !until) {
        throw CliError(Quoted(!from ? request.from : request.until) +
                       " is not a time such as 2027-01-31, 2027-01-31T20:00 or 2027-01-31T20:00+01:00");
    }
    const crypto::SignedComposition playlist = PlaylistOf(request.package);
    const std::filesystem::path signerDirectory = SignerDirectory(request.signer);
    if (!crypto::HoldsSignerChain(signerDirectory)) {
        throw CliError("there is no signer in " + signerDirectory.string() +
                       "; the DKDM opens only with the signer the package was exported with (--signer DIR)");
    }
    const crypto::SignerChain signer = crypto::SignerChain::Load(signerDirectory);
    const std::filesystem::path dkdmPath = request.dkdm ? *request.dkdm : crypto::DkdmPathFor(request.package);
    crypto::KdmContent content = KeysOf(dkdmPath, playlist, signer);
    const crypto::KdmContent dkdm = content;
    content.notValidBefore = *from;
    content.notValidAfter = *until;
    content.contentTitle = playlist.contentTitle;

    // After the target's and signer's validity, which IssueKdm checks first, and which say more.
    const auto checkDkdmWindow = [&] {
        if (*from < dkdm.notValidBefore || *until > dkdm.notValidAfter) {
            throw CliError("the window " + crypto::KdmTime(*from) + " to " + crypto::KdmTime(*until) +
                           " lies outside the DKDM's, " + crypto::KdmTime(dkdm.notValidBefore) + " to " +
                           crypto::KdmTime(dkdm.notValidAfter));
        }
    };
    const std::filesystem::path output = request.output ? *request.output : std::filesystem::current_path();
    const bool intoDirectory = std::filesystem::is_directory(output) || !output.has_filename();
    if (!intoDirectory && request.targets.size() > 1) {
        throw CliError("--output " + output.string() + " is not a directory, and there are " +
                       std::to_string(request.targets.size()) + " targets, a KDM each");
    }

    // Every message is made and every refusal found before anything is written.
    struct Issued {
        std::filesystem::path path;
        std::string message;
        std::string target;
    };
    std::vector<Issued> issued;
    std::vector<std::string> refusals;
    for (const std::filesystem::path& targetPath : request.targets) {
        try {
            const crypto::Certificate target = TargetOf(targetPath);
            crypto::KdmRequest kdm{content, target, formulation};
            if (playlist.signature.present && playlist.signature.problems.empty()) {
                kdm.contentAuthenticator = playlist.signature.chain.back().Thumbprint();
            }
            std::string message;
            try {
                message = crypto::IssueKdm(kdm, signer);
            } catch (const crypto::CryptoError& error) {
                throw CliError(error.what());
            }
            checkDkdmWindow();
            const std::filesystem::path path =
                intoDirectory ? output / KdmFileName(playlist.contentTitle, target.CommonName(), *from, *until)
                              : output;
            if (std::filesystem::exists(path)) {
                throw CliError("the KDM " + path.string() + " already exists; remove it or give another --output");
            }
            if (std::any_of(issued.begin(), issued.end(),
                            [&path](const Issued& other) { return other.path == path; })) {
                throw CliError("another target has the common name " + target.CommonName() +
                               ", and so the same file name; issue them one at a time with --output FILE");
            }
            issued.push_back({path, std::move(message), target.CommonName()});
        } catch (const CliError& error) {
            if (request.targets.size() == 1) {
                throw;
            }
            refusals.push_back(targetPath.string() + ": " + error.what());
        }
    }
    if (!refusals.empty()) {
        throw CliError("no KDM is written: " + std::to_string(refusals.size()) + " of " +
                           std::to_string(request.targets.size()) + " targets are refused",
                       refusals);
    }
    for (const Issued& kdm : issued) {
        crypto::WritePublicFile(kdm.path, kdm.message);
        std::fprintf(out, "%s\n  %s for %s, %s to %s (UTC), %s\n", kdm.path.string().c_str(),
                     Quoted(playlist.contentTitle).c_str(), kdm.target.c_str(), crypto::KdmTime(*from).c_str(),
                     crypto::KdmTime(*until).c_str(), request.formulation.c_str());
    }
    return kExitOk;
}

}  // namespace vantrel::hosting::cli
