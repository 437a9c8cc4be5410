// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Standard.h"
#include "host/cli/ClockTime.h"
#include "host/cli/FarmPart.h"
#include "host/cli/PartSettings.h"
#include "host/cli/SubtitleSource.h"
#include "host/media/FrameMapping.h"
#include "host/media/MediaTime.h"
#include "host/media/VideoOptions.h"
#include "packaging/CompositionSettings.h"

namespace vantrel::hosting::cli {

enum class Container { Full, Scope, Flat };
enum class Resolution { TwoK, FourK };
enum class Sound { Stereo, Surround51, Surround71, None };

/// A reel marker as the command line gives it: its label and its time in the input.
struct MarkerRequest {
    std::string label;
    ClockTime time;
};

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
    std::optional<std::int64_t> sequenceStart;    // the image a sequence starts from; no value: its lowest
    media::Deinterlace deinterlace = media::Deinterlace::Auto;
    bool overwrite = false;  // replace a package already in the output directory
    bool resume = false;     // continue the interrupted export in the output directory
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
    base::Standard standard = base::Standard::Interop;
    Resolution resolution = Resolution::TwoK;
    packaging::ContentKind kind = packaging::ContentKind::Feature;
    std::vector<MarkerRequest> markers = {};
    std::string audioLanguage = {};                      // RFC 5646; empty: not stated
    std::optional<packaging::NamingFields> naming = {};  // the title by the naming convention
    bool encrypt = false;                                // SMPTE essence encrypted, keys in a DKDM beside
    std::optional<std::filesystem::path> signer = {};    // the signer's directory; none: the user's
    std::optional<SubtitleRequest> subtitles;            // no value: a package without subtitles
};

/// The program's version, recorded with every part so that parts of other versions are not merged.
const char* ProgramVersion();

/// Names of the choices, as the command line spells them.
const char* ContainerName(Container container);
const char* SoundName(std::optional<Sound> sound);  // "auto" without a value
/// "frames" or "time"; "default" without a value.
const char* FrameMappingName(std::optional<media::FrameMapping> mapping);
const char* DeinterlaceName(media::Deinterlace deinterlace);
const char* StandardOptionName(base::Standard standard);  // "interop", "smpte"
const char* ResolutionName(Resolution resolution);        // "2k", "4k"

/// The picture size of a container at a resolution: the 4K containers are the 2K ones doubled.
struct PictureSize {
    int width;
    int height;
};
PictureSize SizeOf(Container container, Resolution resolution);

/// Checks the choices that do not depend on the input, as the options name them: the frame rate and the sound the
/// standard has at the resolution, each marker given once and the naming fields. Raises CliError for the first that
/// is not.
void CheckChoices(const ExportRequest& request);

/// One line for each choice outside the Bv2.1 application profile (see exportjob::OutsideBv21).
std::vector<std::string> Bv21Notes(const ExportRequest& request, bool picture);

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
