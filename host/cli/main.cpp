// SPDX-License-Identifier: MIT
// vantrel-dcp: makes an Interop DCP from a media file (or a generated test sequence) by loading the
// plug-in and driving it through its entry point, as an editing host does.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/cli/CliError.h"
#include "host/cli/ClockTime.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/FarmCommand.h"
#include "host/cli/FarmPart.h"
#include "host/cli/FrameRate.h"
#include "host/cli/LanguageCode.h"
#include "host/cli/MergeCommand.h"
#include "host/cli/SettingsCommand.h"
#include "host/cli/Utf8.h"
#include "host/cli/VerifyCommand.h"
#include "host/media/FfmpegLog.h"

namespace cli = vantrel::hosting::cli;

namespace {

constexpr const char* kPluginFile = "libvantrel_dcp.so";

std::filesystem::path DefaultPlugin() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : program.parent_path()) / kPluginFile;
}

int Fail(const std::string& message, const std::vector<std::string>& details = {}) {
    std::fprintf(stderr, "vantrel-dcp: error: %s\n", cli::Printable(message).c_str());
    for (const std::string& line : details) {
        std::fprintf(stderr, "  %s\n", cli::Printable(line).c_str());
    }
    return cli::kExitFailed;
}

// The check of a whole-number option: `what` names what it gives ("a thread count"), `expected`
// the values it takes ("1 to 256"), told whatever is wrong with the text; `shown` sums them up in
// the help ("[1 - 256]").
CLI::Validator WholeNumber(std::function<bool(std::int64_t)> allowed, const std::string& what,
                           const std::string& expected, const std::string& shown) {
    const auto check = [allowed, what, expected](const std::string& text) -> std::string {
        const std::size_t digits = text.starts_with('-') ? 1 : 0;
        if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) {
            return text + " is not a whole number; give " + expected;
        }
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !allowed(value)) {
            return text + " is not " + what + "; give " + expected;
        }
        return {};
    };
    return CLI::Validator(check, shown);
}

std::function<bool(std::int64_t)> Between(std::int64_t low, std::int64_t high) {
    return [low, high](std::int64_t value) { return value >= low && value <= high; };
}

std::string CheckTime(const std::string& text) {
    return cli::ClockTime::Parse(text) ? std::string() : "\"" + text + "\" is not a time in seconds or HH:MM:SS[.fff]";
}

std::string CheckSequenceRate(const std::string& text) {
    return cli::ParseFrameRate(text)
               ? std::string()
               : "\"" + text + "\" is not a rate such as 24, 23.976 or 24000/1001 images per second";
}

std::string CheckLanguage(const std::string& text) {
    return cli::IsLanguageCode(text) ? std::string() : "\"" + text + "\" is not a language code such as de_DE";
}

std::filesystem::path ProgramPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("vantrel-dcp") : program;
}

// The quality index, which reaches the plug-in through its environment.
void AddQualityOption(CLI::App& command, std::optional<int>& quality) {
    command
        .add_option("--quality", quality,
                    "The quality index: 45, 48, 51, 54, 57, 60, 63 or 66; each step of 3 divides the "
                    "quantisation steps by 1.41 (default 54; the README's table shows what each gives)")
        ->check(WholeNumber([](std::int64_t value) { return value >= 45 && value <= 66 && value % 3 == 0; },
                            "a quality index", "45 to 66 in steps of 3", "{45,48,51,54,57,60,63,66}"))
        ->type_name("N");
}

// Encoding threads: this machine's setting, never passed on to a farm's parts, which take their node's cores.
void AddThreadsOption(CLI::App& command, cli::ExportRequest& request) {
    command.add_option("--threads", request.threads, "Encoding threads (default: the cores this process may run on)")
        ->check(WholeNumber(Between(1, 256), "a thread count", "1 to 256", "[1 - 256]"))
        ->type_name("N");
}

// The choices of an export as given, kept as text so that a farm can pass them on to its parts.
struct ExportOptions {
    std::string container = "flat";
    int frameRate = 24;
    std::string sound;
    bool noVideo = false;
    std::string start;
    std::string duration;
    std::string sequenceRate;
    std::string frameMapping;
    std::optional<int> quality;

    void AddTo(CLI::App& command) {
        command
            .add_option("-c,--container", container,
                        "The picture container: full (2048x1080), scope (2048x858) or flat (1998x1080); "
                        "the picture is fitted with its shape kept, black around it")
            ->check(CLI::IsMember({"full", "scope", "flat"}))
            ->type_name("NAME")
            ->default_str("flat");
        command.add_option("-r,--frame-rate", frameRate, "Frames per second: 24 or 25")
            ->check(WholeNumber([](std::int64_t value) { return value == 24 || value == 25; }, "an allowed frame rate",
                                "24 or 25", "{24,25}"))
            ->type_name("FPS")
            ->default_str("24");
        command
            .add_option("-s,--sound", sound,
                        "The sound: stereo, 5.1 or none (default: 5.1 for an input of six channels or "
                        "more, stereo for fewer, none for an input without sound)")
            ->check(CLI::IsMember({"stereo", "5.1", "none"}))
            ->type_name("NAME");
        command.add_flag("--no-video", noVideo, "Export the sound alone, without pictures");
        command
            .add_option("--start", start,
                        "Where the export starts in the input, in seconds or HH:MM:SS[.fff] "
                        "(default: 0; rounded down to a whole frame)")
            ->check(CheckTime)
            ->type_name("TIME");
        command
            .add_option("--duration", duration,
                        "How much of the input to export, in seconds or "
                        "HH:MM:SS[.fff] (default: to its end; rounded down to "
                        "whole frames)")
            ->check(CheckTime)
            ->type_name("TIME");
        command
            .add_option("--sequence-rate", sequenceRate,
                        "Images per second of an image sequence (default: one image per frame at the "
                        "export's frame rate)")
            ->check(CheckSequenceRate)
            ->type_name("FPS");
        command
            .add_option("--frame-mapping", frameMapping,
                        "How a video's frames become the package's: frames (frame N shows the input's frame N, "
                        "the sound resampled by the ratio of the rates to stay in step: 25 fps at 24 is the "
                        "speed change cinemas use) or time (the input's frame at each frame's time: frames repeat "
                        "or drop where the rates differ); default: frames where the input's rate is within 0.1 % "
                        "of the export's (23.976 at 24), else time")
            ->check(CLI::IsMember({"frames", "time"}))
            ->type_name("HOW");
        AddQualityOption(command, quality);
    }

    void ApplyTo(cli::ExportRequest& request) const {
        const std::map<std::string, cli::Container> containers{
            {"full", cli::Container::Full}, {"scope", cli::Container::Scope}, {"flat", cli::Container::Flat}};
        const std::map<std::string, cli::Sound> sounds{
            {"stereo", cli::Sound::Stereo}, {"5.1", cli::Sound::Surround51}, {"none", cli::Sound::None}};
        request.container = containers.at(container);
        request.frameRate = frameRate;
        if (!sound.empty()) {
            request.sound = sounds.at(sound);
        }
        request.video = !noVideo;
        if (!start.empty()) {
            request.start = cli::ClockTime::Parse(start);
        }
        if (!duration.empty()) {
            request.duration = cli::ClockTime::Parse(duration);
        }
        if (!sequenceRate.empty()) {
            request.sequenceRate = cli::ParseFrameRate(sequenceRate);
        }
        if (!frameMapping.empty()) {
            request.frameMapping = frameMapping == "frames" ? vantrel::hosting::media::FrameMapping::Frames
                                                            : vantrel::hosting::media::FrameMapping::Time;
        }
        request.quality = quality;
    }

    // The same choices as export arguments.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> arguments{"-c", container, "-r", std::to_string(frameRate)};
        if (!sound.empty()) {
            arguments.insert(arguments.end(), {"-s", sound});
        }
        if (noVideo) {
            arguments.push_back("--no-video");
        }
        if (!start.empty()) {
            arguments.insert(arguments.end(), {"--start", start});
        }
        if (!duration.empty()) {
            arguments.insert(arguments.end(), {"--duration", duration});
        }
        if (!sequenceRate.empty()) {
            arguments.insert(arguments.end(), {"--sequence-rate", sequenceRate});
        }
        if (!frameMapping.empty()) {
            arguments.insert(arguments.end(), {"--frame-mapping", frameMapping});
        }
        if (quality) {
            arguments.insert(arguments.end(), {"--quality", std::to_string(*quality)});
        }
        return arguments;
    }
};

void AddPluginOption(CLI::App& command, std::filesystem::path& plugin) {
    command
        .add_option("--plugin", plugin,
                    "The plug-in library to load (default: " + std::string(kPluginFile) + " beside this program)")
        ->type_name("FILE");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Makes an Interop Digital Cinema Package with the Vantrel DCP plug-in.", "vantrel-dcp");
    app.require_subcommand(1);
    app.footer("Run \"vantrel-dcp COMMAND --help\" for the options of a command.");

    cli::ExportRequest request;
    request.plugin = DefaultPlugin();
    request.language = cli::LanguageFromEnvironment();

    CLI::App* exportCommand = app.add_subcommand("export", "Export a media file (or an image sequence) as a DCP");
    exportCommand->footer(
        "Pictures map frame for frame where the input's rate is within 0.1 % of the export's, the sound "
        "resampled to stay in step, and are otherwise taken at the export's frame times (see "
        "--frame-mapping); sound is resampled to 48 kHz: mono goes to both stereo channels or the 5.1 centre, "
        "stereo to left and right of 5.1, 5.1 is mixed down for stereo. Ctrl-C stops the "
        "export: the package keeps the frames written (with --overwrite, the old package stays "
        "instead), and the status is 130; --resume finishes it.");
    exportCommand
        ->add_option("INPUT", request.input,
                     "The media file FFmpeg reads: a video file, a still, or an image sequence "
                     "such as frames/%06d.png")
        ->required()
        ->type_name("FILE");
    exportCommand
        ->add_option("-o,--output", request.output,
                     "The package directory: made if it does not exist (its parent must); one that "
                     "holds a package is refused unless --overwrite; its name becomes the package's title")
        ->required()
        ->type_name("DIR");
    CLI::Option* overwrite = exportCommand->add_flag(
        "--overwrite", request.overwrite,
        "Replace a package, or an interrupted export, in the output directory: the new one is written aside (in "
        "its .vantrel-dcp-staging folder) and, once complete, takes the old one's place: the files its ASSETMAP "
        "and packing lists (or the interrupted export's journal) name are removed, nothing else. A failed or "
        "cancelled export leaves the old package as it was, and keeps nothing of the new one");
    exportCommand
        ->add_flag("--resume", request.resume,
                   "Finish the export that was interrupted (Ctrl-C, a crash, a full disk, a power cut) in the "
                   "output directory, given the same input and options: the whole frames it wrote are kept, only "
                   "the missing ones are encoded, and the package ends as an uninterrupted export's. A finished "
                   "package leaves nothing to do. With --part: the part's earlier run if it had the same "
                   "settings, else the part afresh")
        ->excludes(overwrite);
    AddThreadsOption(*exportCommand, request);
    ExportOptions exportOptions;
    exportOptions.AddTo(*exportCommand);
    std::string part;
    exportCommand
        ->add_option("--part", part,
                     "Export only part K (from 0) of N equal runs of whole frames of the range, into "
                     "OUTPUT/part-K-of-N, for a farm; auto/N takes K from SLURM_ARRAY_TASK_ID or "
                     "JOB_COMPLETION_INDEX. \"vantrel-dcp merge OUTPUT\" joins the parts")
        ->type_name("K/N");
    exportCommand
        ->add_option("--language", request.language,
                     "The host's language code, for the plug-in's texts (default: from the locale, "
                     "e.g. LANG=de_DE.UTF-8 gives de_DE)")
        ->check(CheckLanguage)
        ->type_name("CODE");
    AddPluginOption(*exportCommand, request.plugin);
    exportCommand->add_flag("--verify", request.verify,
                            "Verify the package once it is written (every file read back from disk); "
                            "an error fails the export");

    std::filesystem::path demoOutput;
    CLI::App* demoCommand =
        app.add_subcommand("demo",
                           "Export a generated 10 s test sequence (moving pattern, colour bars, a tone per channel) "
                           "as a Flat 24 fps 5.1 DCP");
    demoCommand->add_option("-o,--output", demoOutput, "The package directory (as for export)")
        ->required()
        ->type_name("DIR");
    AddQualityOption(*demoCommand, request.quality);
    AddThreadsOption(*demoCommand, request);
    CLI::Option* demoOverwrite = demoCommand->add_flag("--overwrite", request.overwrite,
                                                       "Replace a package in the output directory (as for export)");
    demoCommand->add_flag("--resume", request.resume, "Finish an interrupted export (as for export)")
        ->excludes(demoOverwrite);
    demoCommand->footer("The package's files, frames and duration are listed when it is done.");
    AddPluginOption(*demoCommand, request.plugin);
    demoCommand->add_flag("--verify", request.verify, "Verify the package once it is written, as for export");

    CLI::App* settingsCommand =
        app.add_subcommand("settings", "Print the export settings the plug-in declares, and their summary");
    settingsCommand
        ->add_option("--language", request.language,
                     "The host's language code (default: from the locale, e.g. LANG=ja_JP.UTF-8 "
                     "gives ja_JP)")
        ->check(CheckLanguage)
        ->type_name("CODE");
    AddPluginOption(*settingsCommand, request.plugin);
    settingsCommand->footer("Texts are printed in UTF-8.");

    cli::VerifyRequest verifyRequest;
    CLI::App* verifyCommand = app.add_subcommand(
        "verify", "Check an Interop DCP (ours or another tool's): documents, references, digests, track files, frames");
    verifyCommand->add_option("DIR", verifyRequest.directory, "The package directory (the volume with the ASSETMAP)")
        ->required()
        ->type_name("DIR");
    verifyCommand->add_flag("--json", verifyRequest.json, "Print the findings as JSON, for scripts");
    verifyCommand
        ->add_option("--report", verifyRequest.report,
                     "Write a self-contained HTML page with the findings and a plot of every picture frame's bytes "
                     "against the budget")
        ->type_name("FILE.html");
    verifyCommand->footer(
        "Each finding names its file and what was expected. The status is 0 when there is no "
        "error (warnings allowed), 1 otherwise.");

    std::filesystem::path mergeDirectory;
    CLI::App* mergeCommand = app.add_subcommand(
        "merge", "Join the parts of a farm export (export --part K/N -o DIR) into one package in DIR");
    mergeCommand->add_option("DIR", mergeDirectory, "The directory every part was exported into")
        ->required()
        ->type_name("DIR");
    mergeCommand->footer(
        "Parts that are missing, incomplete or made with other settings are named and nothing is "
        "merged. The parts are removed once the merged package verifies.");

    CLI::App* farmCommand = app.add_subcommand("farm", "Export in parts on a render farm's scheduler, then merge");
    farmCommand->require_subcommand(1);
    cli::FarmRequest farmRequest;
    farmRequest.request.plugin = request.plugin;
    ExportOptions farmOptions;
    CLI::App* slurmCommand = farmCommand->add_subcommand(
        "slurm", "Submit a Slurm job array of export parts and a merge job that runs once they all succeed");
    slurmCommand->add_option("INPUT", farmRequest.request.input, "The media file, as for export")
        ->required()
        ->type_name("FILE");
    slurmCommand
        ->add_option("-o,--output", farmRequest.request.output,
                     "The package directory, on a file system every node shares; the parts go into it first")
        ->required()
        ->type_name("DIR");
    slurmCommand->add_option("--parts", farmRequest.parts, "The number of parts (array tasks)")
        ->required()
        ->check(WholeNumber(Between(1, 100000), "a number of parts", "1 to 100000", "[1 - 100000]"))
        ->type_name("N");
    slurmCommand
        ->add_option("--sbatch", farmRequest.sbatchOptions,
                     "More sbatch options for both jobs, e.g. \"--partition=render --cpus-per-task=16\" "
                     "(split into words as a shell would, never run by one)")
        ->type_name("OPTIONS");
    slurmCommand->add_flag("--dry-run", farmRequest.dryRun,
                           "Print the job scripts it would write and the sbatch commands it would run; write and "
                           "submit nothing");
    farmOptions.AddTo(*slurmCommand);
    slurmCommand->footer(
        "Every node must see the input and the output directory at the same paths, and run this same "
        "program (the scripts call it by its full path). Running it again for the same directory submits "
        "only the parts not complete.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "vantrel-dcp: error: %s\n", error.what());
        return cli::kExitUsage;
    }

    vantrel::hosting::media::SilenceFfmpegLog();
    try {
        if (*verifyCommand) {
            return cli::RunVerify(verifyRequest, stdout);
        }
        if (*settingsCommand) {
            return cli::PrintSettings(request.plugin, request.language);
        }
        if (*demoCommand) {
            request.input.clear();
            request.output = demoOutput;
            return cli::RunExport(request);
        }
        if (*mergeCommand) {
            return cli::RunMerge(mergeDirectory, stdout);
        }
        if (*farmCommand) {
            farmOptions.ApplyTo(farmRequest.request);
            farmRequest.exportOptions = farmOptions.Arguments();
            farmRequest.program = ProgramPath();
            return cli::RunFarmSlurm(farmRequest, stdout);
        }
        exportOptions.ApplyTo(request);
        if (!part.empty()) {
            request.part = cli::ParseFarmPart(part, [](const char* name) { return std::getenv(name); });
        }
        return cli::RunExport(request);
    } catch (const cli::CliError& error) {
        return Fail(error.what(), error.Details());
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
