// SPDX-License-Identifier: MIT
#include "host/cli/FarmCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

#include "base/WideText.h"
#include "crypto/CryptoError.h"
#include "crypto/SignerStore.h"
#include "host/cli/CliError.h"
#include "host/cli/FarmKeys.h"
#include "host/cli/FarmPart.h"
#include "host/cli/PartSettings.h"
#include "host/cli/ShellWords.h"
#include "host/cli/SignerCommand.h"
#include "host/cli/Subprocess.h"
#include "packaging/PackageNaming.h"

namespace vantrel::hosting::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPartsScript = "farm-parts.sh";
constexpr const char* kMergeScript = "farm-merge.sh";
constexpr const char* kLogFolder = "logs";

// A package's asset map, under the name of either standard, shows that the package is there.
bool HasAssetMap(const fs::path& directory) {
    for (const base::Standard standard : {base::Standard::Interop, base::Standard::Smpte}) {
        if (fs::exists(directory / base::Utf8FromWide(packaging::AssetMapFileName(standard)))) {
            return true;
        }
    }
    return false;
}

std::string CommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + QuoteShellWord(word);
    }
    return line;
}

std::string CannotWrite(const fs::path& directory, const std::string& reason) {
    return "cannot write in " + directory.string() + " (" + reason +
           "): the farm's output directory must be one every node can write in, on a shared file system";
}

// Whether the output directory can be made or written in, found without writing anything: its
// nearest existing ancestor must be a directory this process may write in.
void CheckWritable(const fs::path& directory) {
    std::error_code error;
    fs::path existing = directory;
    while (!fs::exists(fs::symlink_status(existing, error)) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (!fs::is_directory(existing, error)) {
        throw CliError(CannotWrite(directory, existing.string() + " is not a directory"));
    }
    if (access(existing.c_str(), W_OK | X_OK) != 0) {
        throw CliError(CannotWrite(directory, std::strerror(errno)));
    }
}

// The output directory every node writes in: made when missing, and written in once to be sure.
void PrepareOutput(const fs::path& directory) {
    std::error_code error;
    fs::create_directories(directory / kLogFolder, error);
    const fs::path probe = directory / (".vantrel-dcp-probe-" + std::to_string(getpid()));
    const int descriptor = error ? -1 : open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    const std::string reason = error ? error.message() : std::strerror(errno);
    if (descriptor < 0) {
        throw CliError(CannotWrite(directory, reason));
    }
    close(descriptor);
    fs::remove(probe, error);
}

void WriteScript(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw CliError("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

// The job id sbatch --parsable prints: "id" or "id;cluster". A failure shows what sbatch said, line by line.
std::string JobId(const SubprocessResult& result, const std::vector<std::string>& command) {
    const std::string failed = "the submission failed: " + CommandLine(command);
    if (result.status != 0) {
        const std::string ending =
            result.status < 0 ? "was ended by a signal" : "ended with status " + std::to_string(result.status);
        const std::vector<std::string> said = result.ErrorLines();
        throw CliError(failed + " " + ending + (said.empty() ? "" : ", saying:"), said);
    }
    std::string id = result.out.substr(0, result.out.find_first_of(";\n"));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
        const std::string first = result.out.substr(0, result.out.find('\n'));
        throw CliError(failed + " printed no job id" + (first.empty() ? "" : " but \"" + first + "\""),
                       result.ErrorLines());
    }
    return id;
}

class Farm {
public:
    Farm(const FarmRequest& request, std::FILE* out)
        : _request(request), _out(out), _directory(fs::absolute(request.request.output).lexically_normal()) {
        if (!_directory.has_filename() && _directory.has_parent_path()) {
            _directory = _directory.parent_path();
        }
        if (request.parts < 1) {
            throw CliError("--parts must be at least 1");
        }
        CheckChoices(request.request);
        _userOptions = SplitShellWords(request.sbatchOptions);
    }

    int Run() {
        for (const std::string& note : Bv21Notes(_request.request, _request.request.video)) {
            std::fprintf(stderr, "vantrel-dcp: warning: %s; the export goes on\n", note.c_str());
        }
        CheckWritable(_directory);
        if (HasAssetMap(_directory)) {
            std::fprintf(_out, "Nothing to submit: %s already holds the merged package\n", _directory.string().c_str());
            return kExitOk;
        }
        // Every part needs a frame of its own: refused here as each task's export --part would refuse it.
        PartFrames(RangeFrameCount(_request.request), FarmPart{0, _request.parts});
        RefuseOtherFarms();
        const std::vector<std::int64_t> pending = PendingParts();
        const std::string partsScript = PartsScript(pending);
        const std::string mergeScript = MergeScript();

        const fs::path log = _directory / kLogFolder;
        std::vector<std::string> partsCommand{"sbatch", "--parsable",
                                              "--output=" + log.string() + "/part-%a-of-" + Count() + ".log"};
        partsCommand.insert(partsCommand.end(), _userOptions.begin(), _userOptions.end());
        partsCommand.push_back((_directory / kPartsScript).string());
        std::vector<std::string> mergeCommand{"sbatch", "--parsable", "--output=" + log.string() + "/merge.log"};
        mergeCommand.insert(mergeCommand.end(), _userOptions.begin(), _userOptions.end());
        mergeCommand.push_back((_directory / kMergeScript).string());

        if (_request.dryRun) {
            std::error_code error;
            if (!fs::is_directory(log, error)) {
                std::fprintf(_out, "# would make %s\n", log.string().c_str());
            }
            std::fprintf(_out, "# would write %s\n%s# would write %s\n%s# would run\n",
                         (_directory / kPartsScript).string().c_str(), partsScript.c_str(),
                         (_directory / kMergeScript).string().c_str(), mergeScript.c_str());
            if (!pending.empty()) {
                std::fprintf(_out, "%s\n", CommandLine(partsCommand).c_str());
                mergeCommand.insert(mergeCommand.begin() + 2, "--dependency=afterok:PARTS_JOB_ID");
            }
            std::fprintf(_out, "%s\n", CommandLine(mergeCommand).c_str());
            return kExitOk;
        }
        PrepareOutput(_directory);
        if (_request.request.encrypt) {
            // Made here, before any task runs, so that the nodes share one signer and one set of keys.
            const FarmKeys keys(_directory, OpenSigner());
            std::fprintf(_out, "The parts are encrypted with the keys in %s\n", keys.Dkdm().string().c_str());
        }
        WriteScript(_directory / kPartsScript, partsScript);
        WriteScript(_directory / kMergeScript, mergeScript);
        std::string partsJob;
        if (!pending.empty()) {
            partsJob = JobId(RunSubprocess(partsCommand), partsCommand);
            mergeCommand.insert(mergeCommand.begin() + 2, "--dependency=afterok:" + partsJob);
        }
        const std::string mergeJob = JobId(RunSubprocess(mergeCommand), mergeCommand);
        if (pending.empty()) {
            std::fprintf(_out, "Every part of %s is complete: submitted the merge as job %s\n",
                         _directory.string().c_str(), mergeJob.c_str());
            std::fprintf(_out, "Follow it with: squeue -j %s\n", mergeJob.c_str());
        } else {
            std::fprintf(
                _out, "Submitted %zu of %s parts (%s) as job array %s, and the merge as job %s once they all succeed\n",
                pending.size(), Count().c_str(), ArrayIndexRanges(pending).c_str(), partsJob.c_str(), mergeJob.c_str());
            std::fprintf(_out, "Follow them with: squeue -j %s,%s   (logs in %s)\n", partsJob.c_str(), mergeJob.c_str(),
                         log.string().c_str());
        }
        std::fflush(_out);
        return kExitOk;
    }

private:
    std::string Count() const { return std::to_string(_request.parts); }

    // Parts of a farm export in another number of parts would be merged with none of these.
    void RefuseOtherFarms() const {
        std::error_code error;
        if (!fs::is_directory(_directory, error)) {
            return;  // made by this run
        }
        for (const auto& entry : fs::directory_iterator(_directory)) {
            FarmPart part;
            if (entry.is_directory() && ParsePartDirectoryName(entry.path().filename().string(), part) &&
                part.count != _request.parts) {
                throw CliError(_directory.string() + " holds " + entry.path().filename().string() +
                               " of a farm export in " + std::to_string(part.count) +
                               " parts: merge or remove those first, or give another directory");
            }
        }
    }

    // The parts without a complete package made with these settings: all of them the first time.
    std::vector<std::int64_t> PendingParts() const {
        const PartSettings wanted = RequestSettings(_request.request, _request.parts);
        std::vector<std::int64_t> pending;
        for (std::int64_t index = 0; index < _request.parts; ++index) {
            const FarmPart part{index, _request.parts};
            const fs::path settingsFile = _directory / part.SettingsFileName();
            bool complete = fs::exists(settingsFile) && HasAssetMap(_directory / part.DirectoryName());
            if (complete) {
                try {
                    complete =
                        wanted.DifferencesIn(PartSettings::Read(settingsFile), PartSettings::RequestKeys()).empty();
                } catch (const CliError&) {
                    complete = false;
                }
            }
            if (!complete) {
                pending.push_back(index);
            }
        }
        return pending;
    }

    std::string PartsScript(const std::vector<std::int64_t>& pending) const {
        std::vector<std::string> command{_request.program.string(), "export",
                                         fs::absolute(_request.request.input).lexically_normal().string(), "-o",
                                         _directory.string()};
        command.insert(command.end(), _request.exportOptions.begin(), _request.exportOptions.end());
        command.push_back("--part");
        command.push_back("auto/" + Count());
        // A task run again (preempted and requeued, or submitted anew) continues what its part's earlier
        // run left.
        command.push_back("--resume");
        return "#!/bin/sh\n"
               "# One part of a farm export per array task; every part writes into the same directory.\n"
               "#SBATCH --job-name=vantrel-dcp-parts\n"
               "#SBATCH --requeue\n"
               "#SBATCH --array=" +
               (pending.empty() ? std::string("0") : ArrayIndexRanges(pending)) +
               "\n"
               "exec " +
               CommandLine(command) + "\n";
    }

    std::string MergeScript() const {
        std::vector<std::string> command{_request.program.string(), "merge", _directory.string()};
        if (_request.request.encrypt && _request.request.signer) {
            command.push_back("--signer");
            command.push_back(fs::absolute(*_request.request.signer).lexically_normal().string());
        }
        return "#!/bin/sh\n"
               "# Joins the parts into one package once every part succeeded.\n"
               "#SBATCH --job-name=vantrel-dcp-merge\n"
               "exec " +
               CommandLine(command) + "\n";
    }

    crypto::SignerChain OpenSigner() const {
        try {
            return crypto::OpenSigner(SignerDirectory(_request.request.signer));
        } catch (const crypto::CryptoError& error) {
            throw CliError(std::string("the signer: ") + error.what());
        } catch (const base::IOException& error) {
            throw CliError(std::string("the signer: ") + error.what());
        }
    }

    const FarmRequest& _request;
    std::FILE* _out;
    fs::path _directory;
    std::vector<std::string> _userOptions;
};

}  // namespace

std::string ArrayIndexRanges(const std::vector<std::int64_t>& parts) {
    std::string ranges;
    for (std::size_t i = 0; i < parts.size();) {
        std::size_t last = i;
        while (last + 1 < parts.size() && parts[last + 1] == parts[last] + 1) {
            ++last;
        }
        ranges += (ranges.empty() ? "" : ",") + std::to_string(parts[i]);
        if (last > i) {
            ranges += "-" + std::to_string(parts[last]);
        }
        i = last + 1;
    }
    return ranges;
}

int RunFarmSlurm(const FarmRequest& request, std::FILE* out) { return Farm(request, out).Run(); }

}  // namespace vantrel::hosting::cli
