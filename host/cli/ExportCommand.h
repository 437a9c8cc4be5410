// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/cli/ClockTime.h"
#include "host/cli/FarmPart.h"
#include "host/cli/PartSettings.h"
#include "host/media/FrameMapping.h"
#include "host/media/MediaTime.h"

namespace vantrel::hosting::cli {

enum class Container { Full, Scope, Flat };
enum class Sound { Stereo, Surround51, None };

/// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;  // as for a program ended by SIGINT

/// One export as the command line asks for it.
struct ExportRequest {
    std::filesystem::path input;  // empty: the generated demonstration sequence
    std::filesystem::path output;
    Container container = Container::Flat;
    int frameRate = 24;
    std::optional<Sound> sound;  // no value: chosen from the input's channels
    bool video = true;
    std::optional<ClockTime> start;
    std::optional<ClockTime> duration;            // no value: to the end of the input
    std::optional<media::TimeBase> sequenceRate;  // images per second of a sequence; no value: frameRate
    bool overwrite = false;                       // replace a package already in the output directory
    bool resume = false;                          // continue the interrupted export in the output directory
    std::string language;
    std::filesystem::path plugin;
    std::int64_t demoSeconds = 10;  // the length of the demonstration sequence
    bool verify = false;            // verify the package once written; an error fails the export
    std::optional<int> quality;     // the quality index the plug-in encodes with; no value: its default
    std::optional<int> threads;     // encoding threads; no value: the cores this process may run on
    std::optional<FarmPart> part;   // one part of a farm export, into output / part.DirectoryName()
    // How a video's frames become the package's; no value: frames where the input's rate is within
    // 0.1 % of frameRate, else time.
    std::optional<media::FrameMapping> frameMapping;
};

/// The program's version, recorded with every part so that parts of other versions are not merged.
const char* ProgramVersion();

/// Names of the choices, as the command line spells them.
const char* ContainerName(Container container);
const char* SoundName(std::optional<Sound> sound);  // "auto" without a value
/// "frames" or "time"; "default" without a value.
const char* FrameMappingName(std::optional<media::FrameMapping> mapping);

/// What a part of `request` records of the request (PartSettings::RequestKeys()) for a farm of
/// `parts` parts.
PartSettings RequestSettings(const ExportRequest& request, std::int64_t parts);

/// Checks the request, loads the plug-in, sets the export dialog's parameters as a user would,
/// exports (or with `resume` continues the interrupted export in the output directory, which must have
/// been given the same settings) and says what came of it. Problems found before the export starts are thrown
/// (CliError, media::MediaError, std::runtime_error); afterwards the exit status tells.
int RunExport(const ExportRequest& request);

/// The whole frames of the range `request` asks for (of the whole range when it is a part),
/// checked against the input as RunExport checks them; writes nothing. Throws as RunExport does.
std::int64_t RangeFrameCount(const ExportRequest& request);

}  // namespace vantrel::hosting::cli
