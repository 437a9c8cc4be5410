// SPDX-License-Identifier: MIT
// vantrel-dcp: makes an Interop DCP from a media file (or a generated test sequence) by loading the
// plug-in and driving it through its entry point, as an editing host does.

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "export/CompositionParameters.h"
#include "export/LanguageTag.h"
#include "export/ReelMarkers.h"
#include "host/cli/CliError.h"
#include "host/cli/ClockTime.h"
#include "host/cli/ExportCommand.h"
#include "host/cli/FarmCommand.h"
#include "host/cli/FarmPart.h"
#include "host/cli/FrameRate.h"
#include "host/cli/KdmCommand.h"
#include "host/cli/LanguageCode.h"
#include "host/cli/MergeCommand.h"
#include "host/cli/PluginLocation.h"
#include "host/cli/ProgramDocumentation.h"
#include "host/cli/SettingsCommand.h"
#include "host/cli/SignerCommand.h"
#include "host/cli/Utf8.h"
#include "host/cli/VerifyCommand.h"
#include "host/media/FfmpegLog.h"

namespace cli = vantrel::hosting::cli;

namespace {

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

std::string CheckLanguageTag(const std::string& text) {
    return vantrel::exportjob::IsLanguageTag(text)
               ? std::string()
               : "\"" + text + "\" is not an RFC 5646 language tag such as en or fr-CA";
}

// A marker as NAME=TIME; whether the standard names it is checked with the other choices.
std::optional<cli::MarkerRequest> ParseMarker(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return std::nullopt;
    }
    const std::optional<cli::ClockTime> time = cli::ClockTime::Parse(std::string_view(text).substr(equals + 1));
    if (!time) {
        return std::nullopt;
    }
    return cli::MarkerRequest{text.substr(0, equals), *time};
}

std::string CheckMarker(const std::string& text) {
    return ParseMarker(text) ? std::string()
                             : "\"" + text +
                                   "\" is not NAME=TIME, a marker's name and its time in seconds or "
                                   "HH:MM:SS[.fff]";
}

std::string CheckNamingField(const std::string& text) {
    return vantrel::exportjob::IsNamingField(text)
               ? std::string()
               : "\"" + text + "\" is not a field of the naming convention: up to 32 letters, digits and \"-\"";
}

std::string KindNames() {
    std::string names;
    for (const std::string_view name : vantrel::exportjob::ContentKindNames()) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

std::string MarkerLabels() {
    std::string labels;
    for (const std::string_view label : vantrel::exportjob::ReelMarkerLabels()) {
        labels += (labels.empty() ? "" : ", ") + std::string(label);
    }
    return labels;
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
    std::string standard = "interop";
    std::string container = "flat";
    std::string resolution = "2k";
    int frameRate = 24;
    std::string sound;
    bool noVideo = false;
    std::string start;
    std::string duration;
    std::string sequenceRate;
    std::string frameMapping;
    std::optional<std::int64_t> sequenceStart;
    std::string deinterlace = "auto";
    std::optional<int> quality;
    std::string kind = "feature";
    std::vector<std::string> markers;
    std::string audioLanguage;
    bool isdcf = false;
    std::string territory;
    std::string rating;
    std::string studio;
    std::string facility;
    std::string subtitles;
    std::string subtitleLanguage;
    std::string subtitleCharset;
    std::string subtitleFont;
    bool burnSubtitles = false;
    bool encrypt = false;
    std::optional<std::filesystem::path> signer;

    void AddTo(CLI::App& command) {
        command
            .add_option("--standard", standard,
                        "The package's standard: interop, or smpte (SMPTE ST 429, as the Bv2.1 profile of RDD 52 "
                        "has it; what that profile does not allow is said in one line and exported)")
            ->check(CLI::IsMember({"interop", "smpte"}))
            ->type_name("NAME")
            ->default_str("interop");
        command
            .add_option("-c,--container", container,
                        "The picture container: full (2048x1080), scope (2048x858) or flat (1998x1080); "
                        "the picture is fitted with its shape kept, black around it")
            ->check(CLI::IsMember({"full", "scope", "flat"}))
            ->type_name("NAME")
            ->default_str("flat");
        command
            .add_option("--resolution", resolution,
                        "2k, or 4k: the container doubled (full 4096x2160, scope 4096x1716, flat 3996x2160)")
            ->check(CLI::IsMember({"2k", "4k"}))
            ->type_name("RES")
            ->default_str("2k");
        command
            .add_option("-r,--frame-rate", frameRate,
                        "Frames per second: 24 or 25; with --standard smpte also 30, 48, 50 or 60 at 2k, 30 at 4k")
            ->check(WholeNumber(
                [](std::int64_t value) {
                    return value == 24 || value == 25 || value == 30 || value == 48 || value == 50 || value == 60;
                },
                "an allowed frame rate", "24, 25, 30, 48, 50 or 60", "{24,25,30,48,50,60}"))
            ->type_name("FPS")
            ->default_str("24");
        command
            .add_option("-s,--sound", sound,
                        "The sound: stereo, 5.1, 7.1 (7.1 DS: L R C LFE Lss Rss Lrs Rrs; --standard smpte) or none "
                        "(default: 5.1 for an input of six channels or more, stereo for fewer, none for an input "
                        "without sound)")
            ->check(CLI::IsMember({"stereo", "5.1", "7.1", "none"}))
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
        command
            .add_option("--sequence-start", sequenceStart,
                        "The number of the image an image sequence starts from (default: the lowest number of "
                        "its images in their directory)")
            ->check(CLI::Range(std::int64_t{0}, std::int64_t{INT_MAX}))
            ->type_name("N");
        command
            .add_option("--deinterlace", deinterlace,
                        "Deinterlace the pictures: auto (when the file says they are interlaced), on or off; "
                        "one frame is made of each frame")
            ->check(CLI::IsMember({"auto", "on", "off"}))
            ->type_name("MODE")
            ->default_str("auto");
        AddQualityOption(command, quality);
        command.add_option("--kind", kind, "What the composition is: " + KindNames())
            ->check(CLI::IsMember(std::vector<std::string>(vantrel::exportjob::ContentKindNames().begin(),
                                                           vantrel::exportjob::ContentKindNames().end())))
            ->type_name("KIND")
            ->default_str("feature");
        command
            .add_option("--marker", markers,
                        "A reel marker at a time of the input (seconds or HH:MM:SS[.fff], within the range; the "
                        "frame it falls in), e.g. FFEC=01:32:10; any the standard names: " +
                            MarkerLabels() + ". FFOC and LFOC are the first and last frames unless given")
            ->check(CheckMarker)
            ->type_name("NAME=TIME");
        command.add_option("--audio-language", audioLanguage, "The sound's language, an RFC 5646 tag such as en")
            ->check(CheckLanguageTag)
            ->type_name("TAG");
        CLI::Option* naming = command.add_flag(
            "--isdcf", isdcf, "Title the package by the Digital Cinema Naming Convention, with the fields below");
        for (auto [name, field, help] :
             {std::tuple{"--territory", &territory, "The naming convention's territory, e.g. US"},
              std::tuple{"--rating", &rating, "The naming convention's rating, e.g. PG-13"},
              std::tuple{"--studio", &studio, "The naming convention's studio, e.g. DI"},
              std::tuple{"--facility", &facility, "The naming convention's facility, e.g. VT"}}) {
            command.add_option(name, *field, help)->check(CheckNamingField)->needs(naming)->type_name("TEXT");
        }
        command
            .add_option("--subtitles", subtitles,
                        "Subtitles for the package: a SubRip (.srt), WebVTT (.vtt) or SSA/ASS (.ass, .ssa) file, "
                        "or \"input\" for the input's own first subtitle stream (SubRip or ASS in Matroska, "
                        "mov_text in MP4/MOV); times are the input's")
            ->type_name("FILE|input");
        command
            .add_option("--subtitle-language", subtitleLanguage,
                        "The subtitles' language as an RFC 5646 tag, e.g. fr or pt-BR (needed with --subtitles, unless "
                        "they are burned in)")
            ->check(CheckLanguageTag)
            ->type_name("TAG");
        command
            .add_option("--subtitle-charset", subtitleCharset,
                        "The charset of a legacy 8-bit subtitle file, e.g. cp1252, cp1250, ISO-8859-2 (default: "
                        "UTF-8, or UTF-16 with its byte order mark)")
            ->type_name("NAME");
        command
            .add_option("--subtitle-font", subtitleFont,
                        "A TrueType or OpenType font for the subtitles (default: Liberation Sans, found through "
                        "fontconfig)")
            ->type_name("FILE");
        command.add_flag("--burn-subtitles", burnSubtitles,
                         "Draw the --subtitles into the pictures (libass, as FFmpeg's subtitles filter does) "
                         "instead of giving the package a subtitle track: open captions");
        command.add_flag("--encrypt", encrypt,
                         "Encrypt the picture and sound (--standard smpte): each track file with its own random "
                         "AES-128 key, the playlist and packing list signed by our signer; the keys are kept only "
                         "in DKDM_<directory name>.xml beside the package, from which \"vantrel-dcp kdm\" issues "
                         "KDMs. A farm's parts share one set of keys, in the DKDM beside its directory");
        command
            .add_option("--signer", signer,
                        "With --encrypt: the signer's directory (default: $XDG_CONFIG_HOME/vantrel-dcp/signer or "
                        "~/.config/vantrel-dcp/signer, made on first use)")
            ->type_name("DIR");
    }

    void ApplyTo(cli::ExportRequest& request) const {
        const std::map<std::string, cli::Container> containers{
            {"full", cli::Container::Full}, {"scope", cli::Container::Scope}, {"flat", cli::Container::Flat}};
        const std::map<std::string, cli::Sound> sounds{{"stereo", cli::Sound::Stereo},
                                                       {"5.1", cli::Sound::Surround51},
                                                       {"7.1", cli::Sound::Surround71},
                                                       {"none", cli::Sound::None}};
        request.standard = standard == "smpte" ? vantrel::base::Standard::Smpte : vantrel::base::Standard::Interop;
        request.resolution = resolution == "4k" ? cli::Resolution::FourK : cli::Resolution::TwoK;
        request.kind = *vantrel::exportjob::ContentKindFromName(kind);
        for (const std::string& marker : markers) {
            request.markers.push_back(*ParseMarker(marker));
        }
        request.audioLanguage = audioLanguage;
        if (isdcf) {
            request.naming = vantrel::packaging::NamingFields{territory, rating, studio, facility};
        }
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
        request.sequenceStart = sequenceStart;
        const std::map<std::string, vantrel::hosting::media::Deinterlace> deinterlacing{
            {"auto", vantrel::hosting::media::Deinterlace::Auto},
            {"on", vantrel::hosting::media::Deinterlace::On},
            {"off", vantrel::hosting::media::Deinterlace::Off}};
        request.deinterlace = deinterlacing.at(deinterlace);
        request.quality = quality;
        request.encrypt = encrypt;
        request.signer = signer;
        if (!subtitles.empty()) {
            request.subtitles =
                cli::SubtitleRequest{subtitles, subtitleLanguage, subtitleCharset, subtitleFont, burnSubtitles};
        } else if (!subtitleLanguage.empty() || !subtitleCharset.empty() || !subtitleFont.empty() || burnSubtitles) {
            throw cli::CliError(
                "--subtitle-language, --subtitle-charset, --subtitle-font and --burn-subtitles go with --subtitles");
        }
    }

    // The same choices as export arguments.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> arguments{"-c", container, "-r", std::to_string(frameRate)};
        if (standard != "interop") {
            arguments.insert(arguments.end(), {"--standard", standard});
        }
        if (resolution != "2k") {
            arguments.insert(arguments.end(), {"--resolution", resolution});
        }
        if (kind != "feature") {
            arguments.insert(arguments.end(), {"--kind", kind});
        }
        for (const std::string& marker : markers) {
            arguments.insert(arguments.end(), {"--marker", marker});
        }
        if (!audioLanguage.empty()) {
            arguments.insert(arguments.end(), {"--audio-language", audioLanguage});
        }
        if (isdcf) {
            arguments.push_back("--isdcf");
            for (const auto& [name, field] : {std::pair{"--territory", &territory}, std::pair{"--rating", &rating},
                                              std::pair{"--studio", &studio}, std::pair{"--facility", &facility}}) {
                if (!field->empty()) {
                    arguments.insert(arguments.end(), {name, *field});
                }
            }
        }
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
        if (sequenceStart) {
            arguments.insert(arguments.end(), {"--sequence-start", std::to_string(*sequenceStart)});
        }
        if (deinterlace != "auto") {
            arguments.insert(arguments.end(), {"--deinterlace", deinterlace});
        }
        if (quality) {
            arguments.insert(arguments.end(), {"--quality", std::to_string(*quality)});
        }
        // Paths as every node of a farm finds them, whatever its working directory.
        const auto absolute = [](const std::string& path) {
            return path.empty() || path == "input" ? path : std::filesystem::absolute(path).string();
        };
        for (const auto& [option, value] : {std::pair{"--subtitles", absolute(subtitles)},
                                            {"--subtitle-language", subtitleLanguage},
                                            {"--subtitle-charset", subtitleCharset},
                                            {"--subtitle-font", absolute(subtitleFont)}}) {
            if (!value.empty()) {
                arguments.insert(arguments.end(), {option, value});
            }
        }
        if (burnSubtitles) {
            arguments.push_back("--burn-subtitles");
        }
        if (encrypt) {
            arguments.push_back("--encrypt");
        }
        if (signer) {
            arguments.insert(arguments.end(), {"--signer", std::filesystem::absolute(*signer).string()});
        }
        return arguments;
    }
};

void AddPluginOption(CLI::App& command, std::filesystem::path& plugin) {
    command
        .add_option("--plugin", plugin,
                    "The plug-in library to load (default: " + cli::PluginFromProgram().string() +
                        " from this program's folder, where it is installed)")
        ->type_name("FILE");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Makes an Interop or SMPTE Digital Cinema Package with the Vantrel DCP plug-in.", "vantrel-dcp");
    app.require_subcommand(1);
    cli::ProgramDocumentation documentation(app);

    cli::ExportRequest request;
    request.plugin = cli::DefaultPlugin();
    request.language = cli::LanguageFromEnvironment();

    CLI::App* exportCommand = app.add_subcommand("export", "Export a media file (or an image sequence) as a DCP");
    exportCommand->footer(
        "Pictures map frame for frame where the input's rate is within 0.1 % of the export's, the sound "
        "resampled to stay in step, and are otherwise taken at the export's frame times (see "
        "--frame-mapping), turned upright as the file's display matrix or rotate tag asks. Sound is "
        "resampled to 48 kHz, each channel to the one of its own position: mono goes to both "
        "stereo channels or the 5.1 and 7.1 centre, stereo to left and right of 5.1 and 7.1, 5.1's "
        "surround (side or back) to 7.1's side surround; 5.1 is mixed down for stereo, 7.1 for 5.1 "
        "and stereo. Ctrl-C stops the export: the package keeps the frames written (with --overwrite, "
        "the old package stays instead), and the status is 130; --resume finishes it.");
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
        ->add_option("--kdm", verifyRequest.kdm,
                     "A KDM for the package: its keys decrypt every encrypted frame, which is then checked with its "
                     "integrity pack (needs --key)")
        ->type_name("FILE");
    verifyCommand->add_option("--key", verifyRequest.key, "The private key (PEM) of the KDM's recipient")
        ->type_name("PRIVATE.pem");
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
    std::optional<std::filesystem::path> mergeSigner;
    mergeCommand
        ->add_option("--signer", mergeSigner,
                     "For encrypted parts: the signer's directory, whose key opens the farm's DKDM beside DIR "
                     "(default: $XDG_CONFIG_HOME/vantrel-dcp/signer or ~/.config/vantrel-dcp/signer)")
        ->type_name("DIR");
    mergeCommand->footer(
        "Parts that are missing, incomplete or made with other settings are named and nothing is "
        "merged. The parts are removed once the merged package verifies. Encrypted parts are merged "
        "into a package encrypted with the same keys, whose DKDM replaces the farm's beside DIR.");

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

    std::optional<std::filesystem::path> signerDirectory;
    const auto addSignerOption = [&signerDirectory](CLI::App& command) {
        command
            .add_option("--signer", signerDirectory,
                        "The signer's directory (default: $XDG_CONFIG_HOME/vantrel-dcp/signer, or "
                        "~/.config/vantrel-dcp/signer)")
            ->type_name("DIR");
    };
    CLI::App* signerCommand =
        app.add_subcommand("signer", "The certificate chain that signs our playlists, packing lists and KDMs");
    signerCommand->require_subcommand(1);
    std::string organisation = "Vantrel DCP";
    CLI::App* signerCreate = signerCommand->add_subcommand(
        "create",
        "Make a new chain (root, intermediate, leaf; RSA 2048, SHA-256, valid ten years), its private "
        "keys readable by you alone; an export that signs makes one on first use");
    signerCreate->add_option("--organisation", organisation, "The organisation every certificate names")
        ->type_name("NAME")
        ->default_str("Vantrel DCP");
    addSignerOption(*signerCreate);
    CLI::App* signerShow = signerCommand->add_subcommand(
        "show", "Print each certificate's subject, thumbprint and validity (never a key)");
    addSignerOption(*signerShow);

    cli::KdmRequest kdmRequest;
    CLI::App* kdmCommand = app.add_subcommand(
        "kdm", "Issue a key delivery message for an encrypted package to a device's certificate, from its DKDM");
    kdmCommand->add_option("DIR", kdmRequest.package, "The encrypted package's directory")
        ->required()
        ->type_name("DIR");
    kdmCommand
        ->add_option("--target", kdmRequest.targets,
                     "The device's certificate (PEM), e.g. a cinema server's; several give a KDM each "
                     "(--target certs/*.pem), all checked before any is written")
        ->required()
        ->type_name("CERT.pem");
    kdmCommand
        ->add_option("--from", kdmRequest.from,
                     "When the keys start to work: YYYY-MM-DD[THH:MM[:SS]] with an optional zone (Z, +01:00); "
                     "UTC when none is given (default: now)")
        ->type_name("TIME");
    kdmCommand->add_option("--until", kdmRequest.until, "When the keys stop working, as for --from")
        ->required()
        ->type_name("TIME");
    kdmCommand
        ->add_option("--formulation", kdmRequest.formulation,
                     "modified-transitional-1 (any device of the target), dci-any (the same, with the playlist "
                     "signer's thumbprint) or dci-specific (the target's own certificate only)")
        ->check(CLI::IsMember({"modified-transitional-1", "dci-any", "dci-specific"}))
        ->type_name("NAME")
        ->default_str("modified-transitional-1");
    kdmCommand
        ->add_option("--dkdm", kdmRequest.dkdm,
                     "The package's DKDM (default: DKDM_<package directory name>.xml beside the package)")
        ->type_name("FILE");
    kdmCommand
        ->add_option("-o,--output", kdmRequest.output,
                     "The file to write, or a directory for it (default: the current directory), named "
                     "KDM_<title>_<target>_<from>_<until>.xml")
        ->type_name("PATH");
    addSignerOption(*kdmCommand);
    kdmCommand->footer(
        "The window must lie within each target certificate's validity and the DKDM's. One KDM per "
        "certificate; when one is refused, none is written and each refusal is named.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // help or version
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "vantrel-dcp: error: %s\n", error.what());
        return cli::kExitUsage;
    }

    if (documentation.Requested()) {
        return documentation.Print(stdout);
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
        if (*signerCreate) {
            return cli::CreateSigner(cli::SignerDirectory(signerDirectory), organisation, stdout);
        }
        if (*signerShow) {
            return cli::ShowSigner(cli::SignerDirectory(signerDirectory), stdout);
        }
        if (*kdmCommand) {
            kdmRequest.signer = signerDirectory;
            return cli::RunKdm(kdmRequest, stdout);
        }
        if (*mergeCommand) {
            return cli::RunMerge(mergeDirectory, mergeSigner, stdout);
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
