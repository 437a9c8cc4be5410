// SPDX-License-Identifier: MIT
#include "host/cli/ExportCommand.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "base/Version.h"
#include "crypto/CryptoError.h"
#include "crypto/Dkdm.h"
#include "crypto/SignerStore.h"
#include "export/CompositionParameters.h"
#include "export/Containers.h"
#include "export/DeliveryRules.h"
#include "export/ParamIds.h"
#include "export/ReelMarkers.h"
#include "host/ExporterSession.h"
#include "host/Host.h"
#include "host/PluginLibrary.h"
#include "host/cli/CliError.h"
#include "host/cli/ExportKeys.h"
#include "host/cli/ExportRollback.h"
#include "host/cli/FarmKeys.h"
#include "host/cli/Interrupt.h"
#include "host/cli/InterruptedExport.h"
#include "host/cli/PackageDirectoryLock.h"
#include "host/cli/PackageReplacement.h"
#include "host/cli/PackageReport.h"
#include "host/cli/PreviousPackage.h"
#include "host/cli/ProgressDisplay.h"
#include "host/cli/SignerCommand.h"
#include "host/cli/Utf8.h"
#include "host/cli/VerifyCommand.h"
#include "host/media/MediaAudioSource.h"
#include "host/media/MediaFrameSource.h"
#include "host/media/MediaInfo.h"
#include "host/media/Orientation.h"

namespace vantrel::hosting::cli {
namespace {

using host_api::HostTime;

// The host's field-type codes beside progressive (0).
constexpr std::int32_t kFieldTypeUpperFirst = 1;
constexpr std::int32_t kFieldTypeLowerFirst = 2;

using exportjob::ContainerSize;

// The container's pair as the dialog's Container parameter holds it: its 2K size.
ContainerSize ContainerPair(Container container) {
    // Flat leaves the switch and shares the final return, so the function returns a pair whatever
    // value it is given. With no default label, a compiler that checks enum switches can point
    // here when a container is added.
    switch (container) {
        case Container::Full:
            return exportjob::kFullContainer;
        case Container::Scope:
            return exportjob::kScopeContainer;
        case Container::Flat:
            break;
    }
    return exportjob::kFlatContainer;
}

// The sound as the summary names it: the option's name, or "no sound".
const char* NameOf(Sound sound) { return sound == Sound::None ? "no sound" : SoundName(sound); }

// Must stay in step with ChannelType(): this count sizes the sound that is read from the input,
// while that code tells the plug-in what layout to expect. None shares the answer for stereo, but
// OpenSources() asks only when there is sound.
int ChannelCount(Sound sound) {
    switch (sound) {
        case Sound::Surround51:
            return 6;
        case Sound::Surround71:
            return 8;
        case Sound::Stereo:
        case Sound::None:
            break;
    }
    return 2;
}

// The same choice as ChannelCount(), as the host's code for the AudioNumChannels parameter. A
// sound added to one switch needs adding to the other, or the plug-in is promised a layout that
// the source does not deliver.
std::int32_t ChannelType(Sound sound) {
    switch (sound) {
        case Sound::Surround51:
            return host_api::kChannelType51;
        case Sound::Surround71:
            return host_api::kChannelType71;
        case Sound::Stereo:
        case Sound::None:
            break;
    }
    return host_api::kChannelTypeStereo;
}

// Keeps the time as the fraction the user gave, without rounding it to ticks: a value of 3 at 2
// per second reads "=3/2" after the label. The text goes into the recorded settings, where two
// runs are compared, so it must come out the same each time.
std::string MarkerText(const MarkerRequest& marker) {
    return marker.label + "=" + std::to_string(marker.time.value) + "/" + std::to_string(marker.time.perSecond);
}

// The text settings of the dialog's hidden parameters, as private data.
std::vector<std::byte> TextBytes(const std::string& text) {
    // The size alone marks the end: no terminating zero is added. ConfigureComposition() passes
    // non-empty texts only.
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// Where the pictures end: after their last whole frame at the stream's rate, where it is known (an
// end rounded to the container's time base can fall short of the last frame).
std::optional<HostTime> PicturesEnd(const media::StreamDecoder& decoder, HostTime ticksPerSecond) {
    // The rate is turned over to give the length of one frame, which then serves as the time base
    // of the count: 48 frames at 24000/1001 are 48 units of 1001/24000 s, so 2.002 s.
    if (const auto count = decoder.FrameCount()) {
        const media::TimeBase rate = decoder.FrameRate();
        return media::Rescale(*count, {rate.den, rate.num}, {1, ticksPerSecond});
    }
    if (const auto end = decoder.End()) {
        return media::Rescale(*end, decoder.StreamTimeBase(), {1, ticksPerSecond});
    }
    return std::nullopt;
}

// Where the pictures end when they map frame for frame: after as many package frames as they have.
std::optional<HostTime> FramesEnd(const media::StreamDecoder& decoder, HostTime ticksPerFrame) {
    // The input's own rate plays no part here. 240 frames of a 25 fps file fill 240 package
    // frames, which at 24 fps last 10 s, not the 9.6 s they take by the file's clock.
    if (const auto count = decoder.FrameCount()) {
        return *count * ticksPerFrame;
    }
    return std::nullopt;
}

// Tries the directory by making a file in it, which also finds out about read-only file systems
// and full quotas that permission bits do not show. mkstemp() writes the name it chose over the
// X's, so the same string serves to remove the file again.
void CheckWritable(const std::filesystem::path& directory) {
    std::string probe = (directory / ".vantrel-dcp-XXXXXX").string();
    const int descriptor = mkstemp(probe.data());
    if (descriptor < 0) {
        throw CliError("cannot write in " + directory.string() + ": " + std::strerror(errno));
    }
    close(descriptor);
    unlink(probe.c_str());
}

// The package directory: an existing directory we can write in, or a new one in such a directory.
std::filesystem::path CheckOutput(const std::filesystem::path& requested) {
    // Only checks and normalises: a directory that does not exist yet is not made here. Refusing
    // early matters because the steps that follow open the input and load the plug-in.
    if (requested.empty()) {
        throw CliError("the output path is empty");
    }
    // The normal form of "out/" ends in a separator and so has no file name, which would leave the
    // package without a name; its parent path is the directory meant. The root also has no file
    // name, but its parent is itself, so it is left alone.
    std::filesystem::path path = std::filesystem::absolute(requested).lexically_normal();
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();  // "out/" names "out"
    }
    const std::string shown = requested.string();
    if (!IsUtf8(path.string())) {
        // The plug-in takes the path as Unicode text, and names the package after it.
        throw CliError("the output path " + path.string() +
                       " is not valid UTF-8 (invalid bytes shown as \\xNN): the package's title and file names are "
                       "Unicode text");
    }
    // The status is read once, following links, and both tests below use it. The error_code
    // overload reports a missing path as a status, where the other would throw on some failures.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) {
            throw CliError(shown + " exists and is not a directory");
        }
        CheckWritable(path);
        return path;
    }
    // The nearest existing ancestor of the path must be a directory, and so must the parent itself.
    std::filesystem::path existing = path.parent_path();
    // Climbs with symlink_status(), so a dangling link counts as existing and stops the climb;
    // is_directory() below follows the link and refuses it. With only /a present, /a/b/out climbs
    // from /a/b to /a: if /a is a file the path "leads through" it, and if it is a directory the
    // complaint is that /a/b does not exist. The root ends the loop in any case.
    while (!std::filesystem::exists(std::filesystem::symlink_status(existing, error)) &&
           existing != existing.root_path()) {
        existing = existing.parent_path();
    }
    if (!std::filesystem::is_directory(existing, error)) {
        throw CliError("the output path " + shown + " leads through " + existing.string() +
                       ", which is not a directory");
    }
    if (existing != path.parent_path()) {
        throw CliError("the parent directory of " + shown + " does not exist: " + path.parent_path().string());
    }
    CheckWritable(existing);
    return path;
}

// Frames per second as a user writes them: 23.976, 29.97, 24.
std::string RateText(media::TimeBase rate) {
    // Three decimals are always printed, so trimming zeros stops at the point at the latest and
    // cannot eat into the whole part: "24.000" becomes "24." and then "24", 30000/1001 gives
    // "29.970" and then "29.97", and 100 stays "100".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(rate.num) / static_cast<double>(rate.den));
    std::string shown(text);
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') {
        shown.pop_back();
    }
    return shown;
}

// A dash stands for an option not given, which keeps it apart from a time of zero, written "0/"
// and its units per second.
std::string TimeText(const std::optional<ClockTime>& time) {
    return time ? std::to_string(time->value) + "/" + std::to_string(time->perSecond) : std::string("-");
}

// Carries one export from request to package; an object serves for a single run, since each step
// leaves its results in the fields for the next. The input is opened first, which settles sound,
// frame mapping and speed; the range follows from the lengths found there; a part of a farm then
// narrows the range and moves the output into its own folder. Only then is the plug-in loaded, its
// parameters set as a dialog would set them, and the export run under a directory lock, with
// rollback on failure.
class ExportCommand {
public:
    // Keeps a reference to the request, which must therefore outlive the command. The frame rate
    // divides here, before Run() comes to CheckChoices(), so it must not be zero on entry.
    explicit ExportCommand(const ExportRequest& request)
        : _request(request),
          _ticksPerSecond(_host.Clock().TicksPerSecond()),
          _ticksPerFrame(_ticksPerSecond / request.frameRate) {
        _host.SetLanguage(request.language);
        _host.Log().SetEnabled(false);  // a long export need not keep every suite call
    }

    // The order carries dependencies. The subtitles exist before OpenSources(), which hands their
    // burned file to the frame reader, but are retimed after it, when the speed is known.
    // PreparePart() compares the settings that ChooseRange() gathers. The session is a local, so
    // it is gone before _plugin, whose library holds the entry point it calls.
    int Run() {
        CheckChoices(_request);
        _output = CheckOutput(_request.output);
        if (_request.subtitles) {
            if (_request.subtitles->burn && !_request.video) {
                throw CliError("--burn-subtitles draws into the pictures, and --no-video exports none");
            }
            _subtitles = std::make_unique<SubtitleSource>(*_request.subtitles, _request.input);
        }
        // A copy, because PreparePart() and CheckResumable() clear it when there turns out to be
        // nothing to continue. Later code must ask _resume, not the request.
        _resume = _request.resume;
        OpenSources();
        if (_subtitles) {
            _subtitles->Retime(_speed);
        }
        ChooseRange();
        if (_request.part) {
            PreparePart();
        }
        _plugin = std::make_unique<PluginLibrary>(_request.plugin);
        ExporterSession session(_plugin->EntryPoint(), _host);
        Configure(session);
        // The plug-in reads its encoder settings from the environment, under any host.
        if (_request.quality) {
            // Replaces a value already in the environment, but only when the option was given:
            // without it, whatever the user exported in the shell still reaches the plug-in.
            setenv("VANTREL_DCP_QUALITY", std::to_string(*_request.quality).c_str(), 1);
        }
        if (_request.threads) {
            setenv("VANTREL_DCP_THREADS", std::to_string(*_request.threads).c_str(), 1);
        }
        // Export() holds the directory lock in a local and has released it by the time it returns.
        const int status = Export(session);
        // Verified once the directory is released, so that the lock file is not among the files it checks.
        if (status == kExitOk && _request.verify && RunVerify({_output, false, std::nullopt}, stdout) != kExitOk) {
            std::fprintf(stderr, "vantrel-dcp: error: the package %s does not verify\n", _output.string().c_str());
            // Returning here also skips the settings file below, so a part that does not verify is
            // not marked complete.
            return kExitFailed;
        }
        // A part's settings file says it is complete, so it comes last.
        if (status == kExitOk && _request.part) {
            _settings.Write(_settingsFile);
        }
        return status;
    }

    // The whole frames of the range, checked as Run() checks them.
    std::int64_t RangeFrames() {
        // Stops before anything is written and before the plug-in is loaded. With a part in the
        // request the count would be the part's, which is why RangeFrameCount() takes the part out
        // first.
        OpenSources();
        ChooseRange();
        return _frameCount;
    }

private:
    std::string InputName() const {
        return _request.input.empty() ? std::string("the demonstration sequence") : _request.input.string();
    }

    std::string Time(HostTime ticks) const { return media::FormatTime(ticks, {1, _ticksPerSecond}); }

    // Sets the host's description of the source and the lengths that ChooseRange() works from. The
    // sound is settled before the streams are opened, since the checks on an empty export depend
    // on it, and the mapping is chosen before both sources are made: the pictures need the mapping
    // and the sound needs the speed.
    void OpenSources() {
        _video = _request.video;
        if (_request.input.empty()) {
            // The host's own moving pattern and tones, as long as asked.
            _sound = _request.sound.value_or(Sound::Surround51);
            // The demonstration returns with no frame or audio source set, so _frames and _samples
            // stay null and code that uses them tests for that. There is no rate to map from
            // either, so MappingText() is empty.
            _sequenceEnd = _request.demoSeconds * _ticksPerSecond;
            // The pattern is made as large as the package's picture, doubled for 4K as SizeOf()
            // does.
            const PictureSize size = SizeOf(_request.container, _request.resolution);
            _host.Source().width = size.width;
            _host.Source().height = size.height;
            _host.Source().audioChannelType = host_api::kChannelType51;
            return;
        }
        std::error_code error;
        const std::string path = _request.input.string();
        // A path with a % may be a pattern such as frames/%06d.png, which names no single file, so
        // its existence cannot be tested here; probing it is left to find out.
        if (path.find('%') == std::string::npos && !std::filesystem::exists(_request.input, error)) {
            throw CliError(path + " does not exist");
        }
        if (std::filesystem::is_directory(_request.input, error)) {
            throw CliError(path + " is a directory, not a media file");
        }
        const media::MediaInfo info = media::MediaInfo::Probe(_request.input, _request.sequenceStart);
        if (_request.sound && *_request.sound != Sound::None && !info.hasSound) {
            throw CliError(path + " has no sound stream (--sound none exports its pictures alone)");
        }
        // Six channels or more become 5.1, one to five become stereo, and a file without sound is
        // exported silent. 7.1 is never picked unasked: an input of eight channels also gives 5.1
        // unless --sound 7.1 is given.
        _sound = _request.sound.value_or(!info.hasSound            ? Sound::None
                                         : info.soundChannels >= 6 ? Sound::Surround51
                                                                   : Sound::Stereo);
        if (_video && !info.hasVideo) {
            throw CliError(path + " has no video stream (--no-video exports its sound alone)");
        }
        // Tested after the default above is resolved, so it catches both an explicit --sound none
        // and a file that has no sound.
        if (!_video && _sound == Sound::None) {
            throw CliError("nothing to export: --no-video, and " + path + " gives no sound");
        }
        // Takes whether the option was given rather than its value, so one check serves options of
        // different types.
        const auto sequenceOnly = [&](const char* option, bool given) {
            if (given && !info.imageSequence) {
                throw CliError(std::string(option) + " is for image sequences such as frames/%06d.png, and " + path +
                               " is not one");
            }
        };
        sequenceOnly("--sequence-rate", _request.sequenceRate.has_value());
        sequenceOnly("--sequence-start", _request.sequenceStart.has_value());
        // Has to come before both sources below: the frame source is built with _mapping and the
        // audio source with _speed.
        ChooseMapping(info);
        if (_video) {
            // Images without --sequence-rate are taken one per package frame. Where no mapping was
            // chosen the source is timed by the clock.
            auto frames = std::make_unique<media::MediaFrameSource>(
                _request.input, _request.sequenceRate.value_or(PackageRate()),
                media::VideoOptions{_request.sequenceStart, _request.deinterlace,
                                    _subtitles ? _subtitles->BurnedFile() : std::filesystem::path(),
                                    _subtitles ? _subtitles->Charset() : std::string()},
                _mapping.value_or(media::FrameMapping::Time), PackageRate());
            // The reader belongs to the frame source, which the reference does not own. Moving the
            // unique_ptr further down changes the owner and not the object, so the reference stays
            // good.
            const media::VideoFrameReader& reader = frames->Reader();
            _host.Source().width = reader.Width();
            _host.Source().height = reader.Height();
            _host.Source().pixelAspectNumerator = reader.FirstSampleAspect().num;
            _host.Source().pixelAspectDenominator = reader.FirstSampleAspect().den;
            // Pictures already deinterlaced are announced as progressive, or the plug-in would be
            // told of fields that are no longer there.
            const media::FieldOrder fields = reader.Deinterlaced() ? media::FieldOrder::Progressive : reader.Fields();
            _host.Source().fieldType = fields == media::FieldOrder::TopFieldFirst ? kFieldTypeUpperFirst
                                       : fields == media::FieldOrder::BottomFieldFirst
                                           ? kFieldTypeLowerFirst
                                           : host_api::kFieldTypeProgressive;
            // A still picture leaves _sequenceEnd unset, and ChooseRange() then insists on
            // --duration.
            if (reader.Still()) {
                if (!_request.frameMapping) {
                    // A single picture has no frames for the sound to keep in step with.
                    _mapping.reset();
                    _speed = {};
                }
            } else {
                // The end must be measured the way the frames are mapped: counted in package
                // frames when they map one to one, by the input's clock otherwise. Mixing them up
                // would cut the range short or let it run past the last picture.
                _sequenceEnd = _mapping == media::FrameMapping::Frames ? FramesEnd(reader.Decoder(), _ticksPerFrame)
                                                                       : PicturesEnd(reader.Decoder(), _ticksPerSecond);
                // Without the lower bound a one-frame video whose stated length is missing or
                // shorter than a package frame would hold no whole frame, and ChooseRange() would
                // refuse it.
                if (reader.SinglePicture()) {
                    // A video of one frame: as long as it says, and never less than a frame of the export.
                    _sequenceEnd = std::max(_sequenceEnd.value_or(0), _ticksPerFrame);
                }
            }
            _pictureNote = PictureNote(reader);
            NotePromisedEnd(reader.Decoder());
            // Taken before the move, which empties the unique_ptr. The host owns the source from
            // here on; _frames only looks at it, later on to ask for its failure.
            _frames = frames.get();
            _host.Video().SetFrameSource(std::move(frames));
        }
        if (_sound != Sound::None) {
            // A stream may end up to one picture frame before the pictures do.
            const std::int64_t tolerance =
                (std::int64_t{media::AudioSampleReader::kSampleRate} + _request.frameRate - 1) / _request.frameRate;
            // The tolerance is in samples and rounds up, so it is never less than a whole picture
            // frame: 100 samples a second at 24 fps would give (100 + 23) / 24 = 5, where plain
            // division gives 4.
            auto samples =
                std::make_unique<media::MediaAudioSource>(_request.input, ChannelCount(_sound), tolerance, _speed);
            const media::StreamDecoder& decoder = samples->Reader().Decoder();
            NotePromisedEnd(decoder);
            if (const auto end = decoder.End()) {
                // One unit of the stream's time base, in package time.
                const media::TimeBase unit{decoder.StreamTimeBase().num * _speed.den,
                                           decoder.StreamTimeBase().den * _speed.num};
                // Sound played faster ends sooner, hence the time base is divided by the speed. At
                // a speed of 25/24, a stream of 100 s ends at 96 s of package time, which is what
                // the range is measured in.
                _soundEnd = media::Rescale(*end, unit, {1, _ticksPerSecond});
                // With no pictures the sound alone says how long the input is.
                if (!_video) {
                    _sequenceEnd = _soundEnd;
                }
            }
            const int channels = samples->Reader().SourceChannels();
            // Describes what the input holds, not what the package will: --sound decides the
            // latter through ChannelType(). Two to five channels are announced as stereo.
            _host.Source().audioChannelType = channels >= 6   ? host_api::kChannelType51
                                              : channels == 1 ? host_api::kChannelTypeMono
                                                              : host_api::kChannelTypeStereo;
            _samples = samples.get();
            _host.Audio().SetAudioSource(std::move(samples));
        }
    }

    // The package's rate is a whole number of frames per second, so its denominator is 1.
    media::TimeBase PackageRate() const { return {_request.frameRate, 1}; }

    // How the frames of a video input map to the package's, and the speed its sound then plays at. Image
    // sequences are timed by their own rate, and the demonstration and sound files have no frames to map.
    void ChooseMapping(const media::MediaInfo& info) {
        // Sets _inputRate, _mapping and _speed together or leaves all three as they were
        // constructed. An empty _mapping is how the rest of the class knows that there are no
        // frames to map.
        const std::string path = _request.input.string();
        if (info.imageSequence) {
            if (_request.frameMapping) {
                throw CliError("--frame-mapping is for video files, and " + path +
                               " is read as images, one per frame (--sequence-rate sets their rate)");
            }
            return;
        }
        // Reached by sound files and by videos that state no rate. Asking for the time mapping is
        // accepted here, as it needs no rate; only a frame-for-frame mapping is impossible without
        // one.
        if (info.videoFrameRate.num <= 0) {
            if (_request.frameMapping == media::FrameMapping::Frames) {
                throw CliError(path + (info.hasVideo ? " states no frame rate" : " has no video stream") +
                               ": --frame-mapping frames maps the input's frames one to one");
            }
            return;
        }
        // An explicit --frame-mapping wins; otherwise the default depends on how the two rates
        // compare. The speed is derived from the mapping, so it has to be worked out last.
        _inputRate = info.videoFrameRate;
        _mapping = _request.frameMapping.value_or(media::DefaultFrameMapping(_inputRate, PackageRate()));
        _speed = media::SpeedOf(*_mapping, _inputRate, PackageRate());
    }

    // What the summary says of the mapping; empty where there is none.
    std::string MappingText() const {
        if (!_mapping) {
            return {};
        }
        const std::string rates = RateText(_inputRate) + " fps";
        const std::string package = std::to_string(_request.frameRate) + " fps";
        if (*_mapping == media::FrameMapping::Time) {
            return "frame mapping: time, " + rates + " taken at " + package +
                   " by the input's clock (frames repeated or dropped where the rates differ)";
        }
        // Equal rates need no talk of resampling, and the percentage below would read 0.
        if (_speed.Normal()) {
            return "frame mapping: frames, " + rates + " at " + package;
        }
        // The speed is a ratio around 1. 24000/1001 fps played at 24 is 1001/1000, shown as "0.1 %
        // faster"; 25 fps played at 24 is 24/25, shown as "4 % slower". The sign picks the word,
        // so the number is printed without it.
        const double change = static_cast<double>(_speed.num) / static_cast<double>(_speed.den) - 1;
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.3g", std::abs(change) * 100);
        return "frame mapping: frames, " + rates + " played at " + package + " (" + percent + " % " +
               (change > 0 ? "faster" : "slower") + ", the sound resampled with it)";
    }

    // What is done to the pictures beyond fitting them, for the summary; empty when nothing is.
    static std::string PictureNote(const media::VideoFrameReader& reader) {
        // Gathers the notes first and joins them with "; " afterwards, so that a picture both
        // turned and deinterlaced reads as one line and an untouched one gives an empty text,
        // which PrintSummary() leaves out.
        std::vector<std::string> notes;
        if (!reader.Turned().Upright()) {
            notes.push_back(media::Describe(reader.Turned()) + ", as the file asks");
        }
        // Null stands for pictures that the file calls progressive. Both branches below rely on
        // it: with deinterlacing it means the user forced it, and without it there is nothing to
        // report.
        const char* order = reader.Fields() == media::FieldOrder::TopFieldFirst      ? "top field first"
                            : reader.Fields() == media::FieldOrder::BottomFieldFirst ? "bottom field first"
                                                                                     : nullptr;
        if (reader.Deinterlaced()) {
            notes.push_back(order ? std::string("deinterlaced, ") + order
                                  : "deinterlaced as asked, though the file says they are progressive");
        } else if (order) {
            notes.push_back(std::string("interlaced, ") + order + ", and left so (--deinterlace off)");
        }
        std::string note;
        for (const std::string& text : notes) {
            note += (note.empty() ? "" : "; ") + text;
        }
        return note;
    }

    // A header's length that the file's data falls short of, from either of its streams.
    void NotePromisedEnd(const media::StreamDecoder& decoder) {
        // The first length noted is kept. OpenSources() comes here with the pictures before the
        // sound, so the pictures' header has the say when both streams fall short.
        if (const auto promised = decoder.PromisedEnd(); promised && !_promisedEnd) {
            _promisedEnd = media::Rescale(*promised, decoder.StreamTimeBase(), {1, _ticksPerSecond});
        }
    }

    // The one line that says a damaged file ends before the range can.
    std::string CutShort() const {
        // Needs _promisedEnd to be set, as it is read without a test at the end; ChooseRange()
        // calls this only after checking it. A stream that is not exported is not mentioned.
        std::string ends;
        if (_video && _sequenceEnd) {
            ends = "its pictures end at " + Time(*_sequenceEnd);
        }
        if (_sound != Sound::None && _soundEnd) {
            ends += (ends.empty() ? "its sound ends at " : " and its sound at ") + Time(*_soundEnd);
        }
        return InputName() + " ends early, damaged or incomplete: " + ends + ", but its header promises " +
               Time(*_promisedEnd);
    }

    // Settles _start, _end and _frameCount as whole frames, all in ticks of the host's clock, and
    // refuses a range that the input cannot fill. Everything is checked against the whole range
    // first; only the last block narrows it to a part.
    void ChooseRange() {
        const HostTime frame = _ticksPerFrame;
        HostTime start = _request.start ? _request.start->In({1, _ticksPerSecond}) : 0;
        // Rounds down: with frames of 10 ticks, a start of 47 becomes 40. The duration is then
        // counted from 40, not from 47.
        start = frame * (start / frame);  // picture and sound begin on the same frame
        if (_sequenceEnd && start >= *_sequenceEnd) {
            throw CliError("--start " + Time(start) + " is not before the end of " + InputName() + " at " +
                           Time(*_sequenceEnd));
        }
        // An explicit --duration goes before the input's own length. Without either there is no
        // way to tell where to stop, and a still picture gets its own message because that is
        // expected of it.
        HostTime length = 0;
        if (_request.duration) {
            length = _request.duration->In({1, _ticksPerSecond});
        } else if (_sequenceEnd) {
            length = *_sequenceEnd - start;
        } else if (_frames && _frames->Reader().Still()) {
            throw CliError(InputName() + " is a still picture: give --duration");
        } else {
            throw CliError("the length of " + InputName() + " is unknown: give --duration");
        }
        // Rounds down, so a last frame that is only partly covered is left out: 95 ticks at 10 a
        // frame give 9 frames. _end is then worked out from the count, not the length, which keeps
        // it on a frame boundary.
        _frameCount = length / frame;
        if (_frameCount < 1) {
            throw CliError("the range holds no whole frame at " + std::to_string(_request.frameRate) + " fps");
        }
        _start = start;
        _end = start + _frameCount * frame;
        // Without --duration the range was cut from _sequenceEnd and rounded down, so this can
        // only be true when a duration was given.
        const bool picturesShort = _sequenceEnd && _end > *_sequenceEnd;
        // The sound may stop up to one frame before the range does, matching the tolerance that
        // OpenSources() gives the audio source. An allowance changed in one place needs the same
        // change in the other.
        const bool soundShort = _soundEnd && _sound != Sound::None && _end > *_soundEnd + frame;
        // Without --duration, a damaged file would quietly give a shorter package than its header
        // promises, so it is refused outright. A given duration that fits within what the file
        // does hold goes ahead. This comes before the plainer messages below, so that the damage
        // is named as the cause.
        if (_promisedEnd && (!_request.duration || picturesShort || soundShort)) {
            throw CliError(CutShort());
        }
        if (picturesShort) {
            throw CliError("the range ends at " + Time(_end) + ", after the end of " + InputName() + " at " +
                           Time(*_sequenceEnd));
        }
        if (soundShort) {
            throw CliError("the sound of " + InputName() + " ends at " + Time(*_soundEnd) +
                           ", before the range does at " + Time(_end) + " (--sound none exports the pictures alone)");
        }
        // Must run before the part narrows _start and _end: the markers are placed and checked
        // against the whole range.
        ChooseMarkers();
        if (_request.part) {
            // The whole range is checked above; the part is its run of whole frames, so that picture
            // and sound of the parts join at frame boundaries exactly as a single export has them.
            _settings = RequestSettings(_request, _request.part->count);
            // Besides the options as given, a part records what they came to: the sound really
            // used, the mapping, the speed and the frames. "auto" may turn out differently when
            // the input changes, and the comparison in EarlierRunOfThisPart() then notices.
            _settings.Set("marker-frames", exportjob::ReelMarkersText(_markers));
            _settings.Set("first-frame", std::to_string(_start / frame));
            _settings.Set("frames", std::to_string(_frameCount));
            _settings.Set("sound-used", NameOf(_sound));
            _settings.Set("frame-mapping-used", _mapping ? FrameMappingName(_mapping) : "-");
            _settings.Set("subtitle-speed", std::to_string(_speed.num) + "/" + std::to_string(_speed.den));
            _settings.Set("input-size", InputSize());
            // The whole range's first frame and length are already recorded above, since the lines
            // below overwrite the fields they came from. For a range of 100 frames from frame 10,
            // a run that begins at 50 and holds 50 moves _start to frame 60 and _end to frame 110.
            const FrameRun run = PartFrames(_frameCount, *_request.part);
            _settings.Set("part", std::to_string(_request.part->index) + "/" + std::to_string(_request.part->count));
            _settings.Set("part-first-frame", std::to_string(run.first));
            _settings.Set("part-frames", std::to_string(run.count));
            _start += run.first * frame;
            _frameCount = run.count;
            _end = _start + _frameCount * frame;
        }
    }

    // Each marker's frame, counted from the first of the range: the frame its time falls in.
    void ChooseMarkers() {
        for (const MarkerRequest& marker : _request.markers) {
            const HostTime time = marker.time.In({1, _ticksPerSecond});
            // The end is exclusive: a marker exactly at _end would belong to a frame after the
            // last. Within the range the division rounds down, so with frames of 10 ticks and a
            // start of 40, a time of 67 falls in frame 2.
            if (time < _start || time >= _end) {
                throw CliError("--marker " + marker.label + " at " + Time(time) + " lies outside the range, from " +
                               Time(_start) + " to " + Time(_end));
            }
            _markers.push_back({marker.label, (time - _start) / _ticksPerFrame});
        }
    }

    // A cheap sign that the input is still the same file when an export is resumed. The
    // demonstration and image patterns have no single file to measure and give a dash, which
    // compares equal from run to run.
    std::string InputSize() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(_request.input, error);
        return error ? std::string("-") : std::to_string(size);
    }

    // The part's package goes into its own folder of the farm's directory. With --resume, what an earlier
    // run of the same part with the same settings left there is kept, to be continued or found complete;
    // anything else an earlier run left is removed with its settings file and the part made afresh.
    void PreparePart() {
        std::error_code error;
        // Reports no error when the directory is already there, so parts started side by side may
        // each try to make it. It makes one level only; CheckOutput() has already required the
        // parent.
        std::filesystem::create_directory(_output, error);
        if (error) {
            throw CliError("cannot make " + _output.string() + ": " + error.message());
        }
        // The settings file lies beside the part's folder, so its path is taken before _output is
        // moved on. From the next line on, _output means the part's folder and its parent the
        // farm's directory, as SharedKeys() relies on.
        _settingsFile = _output / _request.part->SettingsFileName();
        _output /= _request.part->DirectoryName();
        if (_resume && EarlierRunOfThisPart()) {
            return;
        }
        // With --resume but no earlier run that matches, the part is simply made anew, so one
        // command line with --resume suits each part of a farm, begun or not.
        _resume = false;
        // The settings file goes first, because it says that the part is complete: were the
        // removal cut off halfway, it must not be left vouching for a package that is partly gone.
        std::filesystem::remove(_settingsFile, error);
        std::filesystem::remove(crypto::DkdmPathFor(_output), error);
        std::filesystem::remove_all(_output, error);
        if (error) {
            throw CliError("cannot remove the earlier " + _output.string() + ": " + error.message());
        }
    }

    // Whether the part's folder holds this part, complete or interrupted, made with these settings.
    bool EarlierRunOfThisPart() const {
        // A settings file means a finished part, which is judged by the settings it holds. Without
        // one, only an interrupted export that recorded its request will do, as otherwise nothing
        // shows what it was made with. Any difference in either case means the part is made
        // afresh.
        try {
            std::error_code error;
            if (std::filesystem::exists(_settingsFile, error)) {
                return PartSettings::Read(_settingsFile).Differences(_settings, {}).empty();
            }
            const std::optional<InterruptedExport> interrupted = InterruptedExport::Find(_output);
            return interrupted && interrupted->Request() && interrupted->Differences(_settings).empty();
        } catch (const CliError&) {
            return false;  // unreadable: made afresh
        }
    }

    void Require(host_api::HostResult result, const char* what) const {
        // Turns the plug-in's answer into an error that names the plug-in and the step. Needs
        // _plugin to be loaded.
        if (result != host_api::kResultOk) {
            throw CliError(_plugin->Path().string() + ": " + what + " answered " + std::to_string(result));
        }
    }

    // The dialog's changes, each followed by the parameter-changed selector as a host sends it.
    bool Change(ExporterSession& session, const char* id) {
        // Returns the plug-in's wish to have its parameters processed again. Callers gather these
        // with |= so that it is done once at the end and not after each change.
        const ParamChangedAnswer answer = session.ParamChanged(id);
        Require(answer.result, "the parameter change");
        return answer.rebuildAll;
    }

    // Takes the plug-in through the calls that a host makes before an export: start-up, an
    // instance, its default parameters and their post-processing. Only then are there parameters
    // to change. It uses _sound, _markers and the rest, so the input and range must be settled.
    void Configure(ExporterSession& session) {
        Require(session.Startup().result, "start-up");
        Require(session.BeginInstance(), "begin instance");
        Require(session.GenerateDefaultParams(), "building the default parameters");
        Require(session.PostProcessParams(), "post-processing the parameters");
        bool rebuild = false;
        try {
            // The standard and the resolution first: they choose the rates, sizes and sound offered. What is at
            // its default is left as the dialog has it.
            if (_request.standard == base::Standard::Smpte) {
                _host.Params().SetInt(exportjob::paramid::Standard, 1);
                rebuild |= Change(session, exportjob::paramid::Standard);
            }
            if (_request.resolution == Resolution::FourK) {
                _host.Params().SetInt(exportjob::paramid::Resolution, 4);
                rebuild |= Change(session, exportjob::paramid::Resolution);
            }
            // Offered once the standard is SMPTE.
            if (_request.encrypt) {
                _host.Params().SetInt(exportjob::paramid::Encrypt, 1);
                rebuild |= Change(session, exportjob::paramid::Encrypt);
            }
            const ContainerSize pair = ContainerPair(_request.container);
            // The container is given by its 2K size for a 4K package too; the Resolution parameter
            // set above carries the doubling.
            _host.Params().SetPair("Container", pair.width, pair.height);
            rebuild |= Change(session, "Container");
            // The parameter holds the rate as the length of one frame in ticks, not as frames per
            // second.
            _host.Params().SetTicks(exportjob::paramid::VideoFps, _ticksPerFrame);
            rebuild |= Change(session, exportjob::paramid::VideoFps);
            // With no sound the parameter keeps its default, and Export() tells the plug-in to
            // leave the audio out.
            if (_sound != Sound::None) {
                _host.Params().SetInt(exportjob::paramid::AudioNumChannels, ChannelType(_sound));
                rebuild |= Change(session, exportjob::paramid::AudioNumChannels);
            }
            ConfigureComposition(session, rebuild);
            // Handed over only for a single export: the subtitles of a farm's package cover the
            // whole range and are written by the merge.
            if (_subtitles && !_request.part) {
                _subtitles->SetParams(_host.Params());
            }
        } catch (const std::out_of_range& error) {
            throw CliError(_plugin->Path().string() + " does not declare a parameter it needs: " + error.what());
        }
        // Done once however many changes asked for it, and before the summary is read, so that the
        // summary describes the final settings.
        if (rebuild) {
            Require(session.PostProcessParams(), "post-processing the parameters");
        }
        const SummaryAnswer summary = session.GetParamSummary();
        Require(summary.result, "the parameter summary");
        _summary = {Utf8(summary.video), Utf8(summary.audio), Utf8(summary.bitrate)};
        Require(session.QueryOutputSettings(_video, _sound != Sound::None).result, "the output-settings query");
    }

    // The composition's settings. A part's package leaves out the markers, which are the whole range's: the merge
    // writes them.
    void ConfigureComposition(ExporterSession& session, bool& rebuild) {
        // A feature is taken as the dialog's default, so nothing is sent for it, in line with the
        // rule in Configure() to leave defaults alone.
        if (_request.kind != packaging::ContentKind::Feature) {
            _host.Params().SetInt(exportjob::paramid::ContentKind, static_cast<std::int32_t>(_request.kind));
            rebuild |= Change(session, exportjob::paramid::ContentKind);
        }
        if (_request.naming) {
            _host.Params().SetInt(exportjob::paramid::NamingConvention, 1);
            rebuild |= Change(session, exportjob::paramid::NamingConvention);
        }
        // Each parameter is paired with its text, and an empty text means that it is not sent and
        // keeps what the dialog has. The naming fields are therefore skipped together when no
        // naming was asked for, as are the markers of a part.
        const std::pair<const char*, std::string> texts[] = {
            {exportjob::paramid::AudioLanguage, _request.audioLanguage},
            {exportjob::paramid::ReelMarkers, _request.part ? std::string() : exportjob::ReelMarkersText(_markers)},
            {exportjob::paramid::NamingTerritory, _request.naming ? _request.naming->territory : std::string()},
            {exportjob::paramid::NamingRating, _request.naming ? _request.naming->rating : std::string()},
            {exportjob::paramid::NamingStudio, _request.naming ? _request.naming->studio : std::string()},
            {exportjob::paramid::NamingFacility, _request.naming ? _request.naming->facility : std::string()},
        };
        for (const auto& [id, text] : texts) {
            if (!text.empty()) {
                _host.Params().SetPrivateDataBytes(id, TextBytes(text));
                rebuild |= Change(session, id);
            }
        }
    }

    // Takes the package directory for this export, locked: holding no package and no interrupted export;
    // with --overwrite, those whose files _previousFiles lists; with --resume, the interrupted export
    // this one continues (or a finished package: nothing to do).
    std::unique_ptr<PackageDirectoryLock> TakeOutput() {
        // The lock is taken before the directory is looked at, so that another export cannot
        // change it between the look and the writing. It is handed to the caller, and the
        // directory stays locked for as long as Export() holds it.
        auto lock = std::make_unique<PackageDirectoryLock>(_output);
        const PreviousPackage previous(_output);
        _interrupted = InterruptedExport::Find(_output);
        if (!_interrupted && _resume) {
            // An export that was replacing the package, killed outright, left its own in the staging folder.
            _interrupted = InterruptedExport::Find(PackageReplacement::DirectoryFor(_output));
            // The previous package is still in place in this case, so its files are listed again
            // for removal, and _resumesReplacement tells PackageReplacement to carry on with the
            // staging folder.
            if (_interrupted) {
                CheckResumable(previous);
                _previousFiles = previous.Files();
                _resumesReplacement = true;
                return lock;
            }
        }
        if (_resume) {
            CheckResumable(previous);
            return lock;
        }
        if (!_interrupted) {
            // Only done when there is no interrupted export, whose recorded request a later
            // --resume needs for its comparison.
            InterruptedExport::RemoveRequest(_output);  // what an export stopped before its journal left
        }
        // Comes before the message about a finished package, as an interrupted export offers the
        // user one choice more: to finish it.
        if (_interrupted && !_request.overwrite) {
            throw CliError(_output.string() + " holds an interrupted export (" + _interrupted->Progress() +
                           "): give --resume to finish it, --overwrite to start afresh, or choose another directory");
        }
        if (!previous.Found() && !_interrupted) {
            return lock;
        }
        if (!_request.overwrite) {
            const auto& documents = previous.Documents();
            const std::string more =
                documents.size() > 1 ? " and " + std::to_string(documents.size() - 1) + " more documents" : "";
            throw CliError(_output.string() + " already holds a package (" + documents.front().filename().string() +
                           more + "): give --overwrite to replace it, or choose another directory");
        }
        // Joins the files of the finished package and of the interrupted export. A file may belong
        // to both, so the second list is added with duplicates left out and no file is listed for
        // removal twice.
        std::vector<std::filesystem::path> files =
            previous.Found() ? previous.Files() : std::vector<std::filesystem::path>{};
        if (_interrupted) {
            for (const std::filesystem::path& file : _interrupted->Files()) {
                if (std::find(files.begin(), files.end(), file) == files.end()) {
                    files.push_back(file);
                }
            }
        }
        std::error_code error;
        for (const std::filesystem::path& file : files) {
            // Compares the files themselves, not their names, so an input reached through a link
            // or another spelling is recognised. Nothing has been removed yet at this point: the
            // list is only recorded below.
            if (!_request.input.empty() && std::filesystem::equivalent(file, _request.input, error)) {
                throw CliError("--overwrite would remove " + file.string() + ", the input, with the package in " +
                               _output.string());
            }
        }
        // That the optional is set is what makes Export() write to a staging folder and swap at
        // the end.
        _previousFiles = files;
        return lock;
    }

    void CheckResumable(const PreviousPackage& previous) {
        // Decides among four outcomes: continue the interrupted export, find the package finished,
        // begin afresh, or refuse. The interrupted export goes first, as a package may be present
        // beside it when it was replacing one.
        if (_interrupted) {
            RefuseOtherSettings(_interrupted->Request());
            return;
        }
        if (previous.Found()) {
            InterruptedExport::RemoveRequest(_output);  // what a finished export stopped before it tidied up left
            _nothingToDo = true;
            return;
        }
        // An export begun here and stopped before it wrote anything: made afresh.
        const std::optional<PartSettings> begun = InterruptedExport::RecordedRequest(_output);
        if (!begun) {
            throw CliError(_output.string() +
                           " holds no interrupted export to resume: give the export without --resume");
        }
        // The recorded request is compared before it is removed, so a refusal leaves it for the
        // next try. Clearing _resume afterwards makes Export() record the request again and tell
        // the plug-in that it starts from nothing.
        RefuseOtherSettings(begun);
        InterruptedExport::RemoveRequest(_output);
        _resume = false;
        _beginsAfresh = true;
    }

    // Lists all the differences in one message, so that the user can mend the command in one go.
    // An interrupted export without recorded settings offers nothing to compare, and the resume
    // goes ahead.
    void RefuseOtherSettings(const std::optional<PartSettings>& recorded) const {
        const std::vector<std::string> differences =
            recorded ? InterruptedExport::Differences(*recorded, ResumeSettings()) : std::vector<std::string>{};
        if (!differences.empty()) {
            std::string list;
            for (const std::string& difference : differences) {
                list += (list.empty() ? "" : "; ") + difference;
            }
            throw CliError("cannot resume the export in " + _output.string() + ": " + list +
                           ": give the settings the interrupted export was given, or --overwrite to start afresh");
        }
    }

    // What a resumed export must share with the one it continues: the command's settings and the input's size.
    PartSettings ResumeSettings() const {
        // A part already has its full settings from ChooseRange(), input size included. A single
        // export is recorded with 0 parts, which no part's count can be mistaken for.
        if (_request.part) {
            return _settings;
        }
        PartSettings settings = RequestSettings(_request, 0);
        settings.Set("input-size", InputSize());
        return settings;
    }

    void PrintSummary() const {
        std::printf("Exporting %s, %s to %s (%lld frames) into %s\n", Printable(InputName()).c_str(),
                    Time(_start).c_str(), Time(_end).c_str(), static_cast<long long>(_frameCount),
                    Printable(_output.string()).c_str());
        if (_video && !_pictureNote.empty()) {
            std::printf("  pictures: %s\n", _pictureNote.c_str());
        }
        // The plug-in sums up its settings whether or not this export uses them: only what it uses
        // is shown.
        const auto line = [](const std::string& text) {
            if (!text.empty()) {
                std::printf("  %s\n", text.c_str());
            }
        };
        line(MappingText());
        line(_video ? _summary.video : "no pictures");
        line(_sound != Sound::None ? _summary.audio : "no sound");
        if (_video) {
            line(_summary.bitrate);
        }
        // Standard output may be buffered when it goes to a file or a pipe; flushing it here keeps
        // the summary ahead of the warnings that go to standard error.
        std::fflush(stdout);
        for (const std::string& note : Bv21Notes(_request, _video)) {
            std::fprintf(stderr, "vantrel-dcp: warning: %s; the export goes on\n", note.c_str());
        }
    }

    // The locals are destroyed in reverse order, so the lock is released last, after rollback,
    // replacement and keys have done their clearing. Paths on which the written files should stay
    // call Keep() on both rollback and keys; the others, exceptions included, just leave.
    int Export(ExporterSession& session) {
        const bool audio = _sound != Sound::None;
        const std::unique_ptr<PackageDirectoryLock> lock = TakeOutput();
        // Left before the rollback exists, so nothing can touch the finished package. The result
        // counts as success, so Run() still verifies it when asked.
        if (_nothingToDo) {
            std::printf("Nothing to do: %s holds a finished package, and no interrupted export\n",
                        Printable(_output.string()).c_str());
            std::fflush(stdout);
            return kExitOk;
        }
        ExportRollback rollback(_output);
        // A package replaced is written aside, and takes the previous one's place once it is complete.
        std::optional<PackageReplacement> replacement;
        if (_previousFiles) {
            replacement.emplace(_output, *_previousFiles, _resumesReplacement);
            std::printf("Replacing the package in %s once the new one is complete\n",
                        Printable(_output.string()).c_str());
        }
        // Made after the replacement, as the keys need to know whether a package is being replaced
        // and whether the export continues one.
        ExportKeys keys({_request.encrypt, _request.signer, _output, replacement.has_value(), _resume, SharedKeys()});
        const std::filesystem::path directory = replacement ? replacement->Directory() : _output;
        // Recorded before the plug-in writes anything: should the export be stopped before its
        // journal exists, CheckResumable() still finds what was asked for. A resumed export has
        // its record already.
        if (!_resume) {
            InterruptedExport::RecordRequest(directory, ResumeSettings());
        }
        // The plug-in learns from its environment, under any host, that it continues an interrupted export.
        setenv("VANTREL_DCP_RESUME", _resume ? "1" : "0", 1);
        // From here an interrupt only raises a flag, which the progress answer below passes on, so
        // the plug-in can end at a consistent point.
        CatchInterrupt();
        if (_resume) {
            std::printf("Resuming the interrupted export in %s (%s)\n", Printable(_output.string()).c_str(),
                        _interrupted->Progress().c_str());
        } else if (_beginsAfresh) {
            std::printf("Nothing of the interrupted export in %s was written: it begins afresh\n",
                        Printable(_output.string()).c_str());
        }
        PrintSummary();

        // The plug-in takes its path as UTF-16. It is given the staging folder while a package is
        // being replaced, and the messages go on naming _output.
        _host.Output().SetPath(directory.u16string());
        ProgressDisplay display(stdout, isatty(STDOUT_FILENO) != 0, _frameCount);
        // Called by the plug-in as it works, which makes it both the display's clock and the way
        // to stop: once an interrupt is seen it answers "cancelled", and the plug-in's own result
        // then comes back as cancelled. The display is captured by reference and must stay in
        // scope while the export runs.
        _host.Progress().SetAnswerer([this, &display](std::size_t, float) {
            display.Update(FramesRendered(), FramesKept(false));
            return Interrupted() ? host_api::kResultCancelled : host_api::kResultOk;
        });
        const host_api::HostResult result = session.Export(_video, audio, _start, _end);
        display.Finish();
        // The instance is ended whatever came of the export. The answer is kept back and judged
        // only after a success, so that it cannot hide the real reason for a failure.
        const host_api::HostResult ended = session.EndInstance();

        // The count of kept frames needs to know whether the export finished: a resumed one that
        // asked for no frame had them all if it succeeded, and none can be assumed if it did not.
        const std::int64_t framesKept = FramesKept(result == host_api::kResultOk);
        const std::int64_t framesWritten = framesKept + FramesRendered();
        const PictureSize size = SizeOf(_request.container, _request.resolution);
        // For sound alone the range's frame count stands in for the pictures, as none were
        // rendered, and a size of 0 by 0 says that there are none.
        PackageContents contents{_output,
                                 _video ? framesWritten : _frameCount,
                                 _request.frameRate,
                                 _video ? size.width : 0,
                                 _video ? size.height : 0,
                                 NameOf(_sound)};
        if (_resume && _video) {
            contents.framesKept = framesKept;
        }
        // A replacement that is cancelled calls no Keep(): the old package was never touched, so
        // the new one's frames are given up and the user is left with what was there.
        if (result == host_api::kResultCancelled && replacement) {
            std::fprintf(stderr,
                         "vantrel-dcp: cancelled: the package in %s is as it was; the new one's %lld frames written "
                         "of %lld are discarded\n",
                         Printable(_output.string()).c_str(), static_cast<long long>(framesWritten),
                         static_cast<long long>(_frameCount));
            return kExitCancelled;
        }
        if (result == host_api::kResultCancelled) {
            rollback.Keep();  // a consistent package of the frames written
            keys.Keep();
            std::fprintf(stderr,
                         "vantrel-dcp: cancelled: %s holds the %lld frames written of %lld; the same command with "
                         "--resume finishes the export\n",
                         Printable(_output.string()).c_str(), static_cast<long long>(framesWritten),
                         static_cast<long long>(_frameCount));
            if (_video) {
                WarnOfShortReel(stderr, contents);
            }
            return kExitCancelled;
        }
        if (result != host_api::kResultOk) {
            // What is on the disk is kept for --resume, unless the input was at fault or a package is replaced.
            const bool sourceFailed = (_frames && _frames->Failure()) || (_samples && _samples->Failure());
            // Keeping what is on the disk needs an interrupted export that --resume could find
            // again; without one the rollback is left to clear up.
            if (!sourceFailed && !replacement) {
                if (const std::optional<InterruptedExport> interrupted = FindInterrupted()) {
                    rollback.Keep();
                    keys.Keep();
                    std::fprintf(stderr,
                                 "vantrel-dcp: the interrupted export is kept in %s (%s): once the cause is mended, "
                                 "the same command with --resume finishes it\n",
                                 Printable(_output.string()).c_str(), interrupted->Progress().c_str());
                }
            }
            if (const auto reason = FailureReason(result)) {
                throw CliError(*reason);
            }
            return kExitFailed;  // the plug-in's own line says why
        }
        // Kept before the end-instance answer is checked, so a complaint there does not cost the
        // user a finished package. The request record is removed before Commit(), while it still
        // lies in the staging folder.
        rollback.Keep();
        keys.Keep();
        InterruptedExport::RemoveRequest(directory);
        Require(ended, "end instance");
        if (replacement) {
            // The previous package's files go only here, after the new one is complete, and the
            // keys follow once the package they belong to is in place.
            const std::size_t removed = replacement->Commit();
            keys.Commit();
            std::printf("Replaced the package in %s: %zu files of the previous one removed\n",
                        Printable(_output.string()).c_str(), removed);
        }
        PrintPackageReport(stdout, contents);
        if (keys.Dkdm()) {
            std::printf("Encrypted; the keys are in %s, for \"vantrel-dcp kdm\" to issue KDMs from\n",
                        Printable(keys.Dkdm()->string()).c_str());
        }
        // A part's length is only a share of the package the merge makes.
        if (!_request.part) {
            WarnOfShortReel(stderr, contents);
        }
        // The interrupt came too late to stop anything, so the package stands, but the exit status
        // still reports it. Run() then neither verifies the package nor writes a part's settings
        // file.
        if (Interrupted()) {
            std::fprintf(stderr, "vantrel-dcp: interrupted after the last picture frame; the package is complete\n");
            return kExitCancelled;
        }
        return kExitOk;
    }

    // A part's keys are the farm's, which the first part to need them makes.
    std::optional<std::filesystem::path> SharedKeys() const {
        // Nothing is shared for a single export or an unencrypted one. For a part, PreparePart()
        // has made _output the part's folder, so its parent is the farm's directory, where all the
        // parts find the same keys.
        if (!_request.encrypt || !_request.part) {
            return std::nullopt;
        }
        try {
            return FarmKeys(_output.parent_path(), crypto::OpenSigner(SignerDirectory(_request.signer))).Dkdm();
        } catch (const crypto::CryptoError& error) {
            throw CliError(std::string("the signer: ") + error.what());
        } catch (const base::IOException& error) {
            throw CliError(std::string("the signer: ") + error.what());
        }
    }

    std::optional<InterruptedExport> FindInterrupted() const {
        // Used while a failure is being reported: an unreadable journal here must not replace the
        // failure's own message, so it counts as none.
        try {
            return InterruptedExport::Find(_output);
        } catch (const CliError&) {
            return std::nullopt;
        }
    }

    // Requests that failed or were cancelled are in the same list, so only those answered OK count
    // as written.
    std::int64_t FramesRendered() {
        const auto& requests = _host.Video().Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const RenderRequest& request) { return request.result == host_api::kResultOk; });
    }

    // The frames the plug-in kept of the interrupted export it continues: those before the first it asked
    // for, or all of them when it asked for none and the export is `done`.
    std::int64_t FramesKept(bool done) {
        // Rests on the plug-in asking for the first missing frame first. With frames of 10 ticks
        // and a _start of 40, a first request at 240 means that 20 frames were kept. During the
        // export `done` is false, so the display counts none until that first request arrives.
        if (!_resume || !_video) {
            return 0;
        }
        const auto& requests = _host.Video().Requests();
        if (requests.empty()) {
            return done ? _frameCount : 0;
        }
        return (requests.front().time - _start) / _ticksPerFrame;
    }

    // The cause of a failed export: what our sources ran into, else what the host ran into, else
    // nothing when the plug-in answered its own failure code (it has said why on standard error in
    // one line), else its result.
    std::optional<std::string> FailureReason(host_api::HostResult result) {
        // The order goes from cause to effect: a broken input also makes the host's call and the
        // plug-in's export fail, and the user should read of the input.
        if (_frames && _frames->Failure()) {
            return *_frames->Failure();
        }
        if (_samples && _samples->Failure()) {
            return *_samples->Failure();
        }
        if (const auto failures = _host.Log().Failures(); !failures.empty()) {
            // The last failure is taken, as the one nearest to the point where the export gave up.
            return failures.back();
        }
        if (result == host_api::kResultExportFailed) {
            return std::nullopt;
        }
        char text[128];
        std::snprintf(text, sizeof text, "the export failed, and the plug-in said nothing of why (it answered 0x%08X)",
                      static_cast<unsigned>(result));
        return std::string(text);
    }

    const ExportRequest& _request;
    std::filesystem::path _output;
    // Must stay declared before _ticksPerSecond and _ticksPerFrame: members are initialised in the
    // order of their declaration, and those two are worked out from the host's clock.
    Host _host;
    std::unique_ptr<PluginLibrary> _plugin;  // loaded once the input and the range are known good
    HostTime _ticksPerSecond;
    HostTime _ticksPerFrame;
    bool _video = true;
    Sound _sound = Sound::None;
    // Where the input ends, in ticks of package time; empty for a still picture and where the
    // length is unknown.
    std::optional<HostTime> _sequenceEnd;
    // Already adjusted for _speed, so it can be compared directly with _end.
    std::optional<HostTime> _soundEnd;
    std::optional<media::FrameMapping> _mapping;  // none without a video's frame rate to map from
    media::TimeBase _inputRate{0, 1};
    media::PlaybackSpeed _speed;
    std::optional<HostTime> _promisedEnd;  // a damaged file's header's length, beyond its data
    std::string _pictureNote;
    std::unique_ptr<SubtitleSource> _subtitles;
    HostTime _start = 0;
    HostTime _end = 0;
    std::int64_t _frameCount = 0;
    // Both pointers look at sources that the host owns. They stay null for the demonstration and
    // for whichever of pictures or sound is not exported.
    const media::MediaFrameSource* _frames = nullptr;
    const media::MediaAudioSource* _samples = nullptr;
    struct Summary {
        std::string video;
        std::string audio;
        std::string bitrate;
    };
    Summary _summary;
    std::vector<packaging::ReelMarker> _markers;  // frames from the first of the whole range
    PartSettings _settings;                       // a part's, written once its package is complete
    std::filesystem::path _settingsFile;
    std::optional<std::vector<std::filesystem::path>> _previousFiles;  // of the package --overwrite replaces
    bool _resume = false;                                              // the plug-in continues an interrupted export
    std::optional<InterruptedExport> _interrupted;                     // in the output directory
    bool _nothingToDo = false;         // --resume, and the directory holds a finished package
    bool _resumesReplacement = false;  // the interrupted export was replacing the package in the directory
    bool _beginsAfresh = false;        // --resume, and the interrupted export had written nothing
};

}  // namespace

int RunExport(const ExportRequest& request) { return ExportCommand(request).Run(); }

std::int64_t RangeFrameCount(const ExportRequest& request) {
    // Works on a copy without the part, so the count is that of the whole range. The copy outlives
    // the command, which only keeps a reference to it.
    ExportRequest whole = request;
    whole.part.reset();
    return ExportCommand(whole).RangeFrames();
}

const char* ProgramVersion() { return base::kVersionText; }

// These names are written into the recorded settings through RequestSettings(), as are those of
// the functions below. Changing one makes exports begun earlier look different, so they can no
// longer be resumed.
const char* ContainerName(Container container) {
    switch (container) {
        case Container::Full:
            return "full";
        case Container::Scope:
            return "scope";
        case Container::Flat:
            break;
    }
    return "flat";
}

const char* DeinterlaceName(media::Deinterlace deinterlace) {
    switch (deinterlace) {
        case media::Deinterlace::On:
            return "on";
        case media::Deinterlace::Off:
            return "off";
        case media::Deinterlace::Auto:
            break;
    }
    return "auto";
}

const char* SoundName(std::optional<Sound> sound) {
    // "auto" records that the choice was left open, which is not the same as the sound it came to;
    // ChooseRange() records that separately for a part.
    if (!sound) {
        return "auto";
    }
    switch (*sound) {
        case Sound::Stereo:
            return "stereo";
        case Sound::Surround51:
            return "5.1";
        case Sound::Surround71:
            return "7.1";
        case Sound::None:
            break;
    }
    return "none";
}

const char* FrameMappingName(std::optional<media::FrameMapping> mapping) {
    // Stands for an option not given. ChooseRange() writes a dash where no mapping applies, and
    // this name only for the request itself.
    if (!mapping) {
        return "default";
    }
    return *mapping == media::FrameMapping::Frames ? "frames" : "time";
}

const char* StandardOptionName(base::Standard standard) {
    return standard == base::Standard::Smpte ? "smpte" : "interop";
}

const char* ResolutionName(Resolution resolution) { return resolution == Resolution::FourK ? "4k" : "2k"; }

PictureSize SizeOf(Container container, Resolution resolution) {
    // Both sides are doubled for 4K, so the shape of the picture stays the same: a pair of 100 by
    // 50 becomes 200 by 100.
    const ContainerSize pair = ContainerPair(container);
    const int scale = resolution == Resolution::FourK ? 2 : 1;
    return {scale * pair.width, scale * pair.height};
}

// Checks the options against each other without opening anything, so a wrong combination is
// refused before the output or the input is looked at. It throws on the first problem and returns
// nothing when all is well.
void CheckChoices(const ExportRequest& request) {
    const bool fourK = request.resolution == Resolution::FourK;
    if (!exportjob::IsFrameRate(request.standard, fourK, request.frameRate, 1)) {
        // When only the standard stands in the way of the rate, the message says so and names the
        // remedy; the general message follows for rates that neither standard takes at this
        // resolution.
        if (request.standard == base::Standard::Interop &&
            exportjob::IsFrameRate(base::Standard::Smpte, fourK, request.frameRate, 1)) {
            throw CliError("-r " + std::to_string(request.frameRate) +
                           " needs --standard smpte: Interop packages play at " +
                           exportjob::FrameRatesText(base::Standard::Interop, fourK) + " fps");
        }
        throw CliError(std::string(request.standard == base::Standard::Smpte ? "SMPTE" : "Interop") +
                       " packages play " + (fourK ? "4K" : "2K") + " at " +
                       exportjob::FrameRatesText(request.standard, fourK) + " fps, not " +
                       std::to_string(request.frameRate));
    }
    if (request.sound == Sound::Surround71 && !exportjob::CarriesSevenOne(request.standard)) {
        throw CliError(
            "--sound 7.1 needs --standard smpte: Interop packages label no channels, and players take "
            "the seventh and eighth for the hearing- and visually-impaired tracks");
    }
    if (request.encrypt && request.standard != base::Standard::Smpte) {
        throw CliError("--encrypt needs --standard smpte: Interop packages are not encrypted here");
    }
    for (std::size_t i = 0; i < request.markers.size(); ++i) {
        const MarkerRequest& marker = request.markers[i];
        if (!exportjob::IsReelMarkerLabel(marker.label)) {
            std::string labels;
            for (const std::string_view label : exportjob::ReelMarkerLabels()) {
                labels += (labels.empty() ? "" : ", ") + std::string(label);
            }
            throw CliError("--marker " + marker.label + " is not a marker the standard names (" + labels + ")");
        }
        // Each label is compared with those before it, so a label given twice is caught at its
        // second appearance.
        for (std::size_t j = 0; j < i; ++j) {
            if (request.markers[j].label == marker.label) {
                throw CliError("--marker " + marker.label + " is given twice");
            }
        }
    }
    // A first frame of something comes no later than its last.
    for (const MarkerRequest& first : request.markers) {
        for (const MarkerRequest& last : request.markers) {
            // Pairs labels that differ only in a leading F and L, such as FFOC and LFOC. The loop
            // above has matched each label to the standard's list, so reading the first letter is
            // sound. Both times are brought to millionths of a second to be compared, and equal
            // times pass, as a single frame can be both first and last.
            if (first.label[0] == 'F' && last.label[0] == 'L' && first.label.substr(1) == last.label.substr(1) &&
                first.time.In({1, 1000000}) > last.time.In({1, 1000000})) {
                throw CliError("--marker " + last.label + " comes before " + first.label);
            }
        }
    }
}

// Gives remarks, not errors: PrintSummary() prints them as warnings and the export goes on.
// Whether there are pictures is passed in by the caller.
std::vector<std::string> Bv21Notes(const ExportRequest& request, bool picture) {
    const PictureSize size = SizeOf(request.container, request.resolution);
    exportjob::PackageChoice choice;
    choice.standard = request.standard;
    choice.picture = picture;
    choice.width = size.width;
    choice.height = size.height;
    choice.rateNumerator = request.frameRate;
    choice.kind = request.kind;
    for (const MarkerRequest& marker : request.markers) {
        choice.markerLabels.push_back(marker.label);
    }
    return exportjob::OutsideBv21(choice);
}

// Writes the request down as name and text pairs that a later run can compare. Values are taken as
// given, before any default is worked out from the input, so that equal commands give equal texts.
// Options left out get a word or a dash of their own. An option that changes the package needs an
// entry here, or --resume would not notice that it changed.
PartSettings RequestSettings(const ExportRequest& request, std::int64_t parts) {
    PartSettings settings;
    settings.Set("version", ProgramVersion());
    // Made absolute, so that the same relative name given in another directory counts as another
    // input.
    settings.Set("input", request.input.empty() ? std::string("-")
                                                : std::filesystem::absolute(request.input).lexically_normal().string());
    settings.Set("start", TimeText(request.start));
    settings.Set("duration", TimeText(request.duration));
    settings.Set("frame-rate", std::to_string(request.frameRate));
    settings.Set("container", ContainerName(request.container));
    settings.Set("sound", SoundName(request.sound));
    settings.Set("video", request.video ? "yes" : "no");
    settings.Set("frame-mapping", FrameMappingName(request.frameMapping));
    settings.Set("quality", request.quality ? std::to_string(*request.quality) : "default");
    settings.Set("sequence-rate", request.sequenceRate ? std::to_string(request.sequenceRate->num) + "/" +
                                                             std::to_string(request.sequenceRate->den)
                                                       : "frame-rate");
    settings.Set("sequence-start", request.sequenceStart ? std::to_string(*request.sequenceStart) : "first");
    settings.Set("deinterlace", DeinterlaceName(request.deinterlace));
    settings.Set("parts", std::to_string(parts));
    settings.Set("standard", StandardOptionName(request.standard));
    settings.Set("encrypt", request.encrypt ? "yes" : "no");
    settings.Set("resolution", ResolutionName(request.resolution));
    settings.Set("kind", std::string(exportjob::ContentKindName(request.kind)));
    // The markers are listed in the order they were given, so the same markers in another order
    // make a different text.
    std::string markers;
    for (const MarkerRequest& marker : request.markers) {
        markers += (markers.empty() ? "" : ",") + MarkerText(marker);
    }
    settings.Set("markers", markers.empty() ? "-" : markers);
    settings.Set("audio-language", request.audioLanguage.empty() ? "-" : request.audioLanguage);
    settings.Set("naming", request.naming ? request.naming->territory + "/" + request.naming->rating + "/" +
                                                request.naming->studio + "/" + request.naming->facility
                                          : "-");
    // The subtitles are the merge's to write, for the whole range: a part's would stop at its end.
    const std::optional<SubtitleRequest>& subtitles = request.subtitles;
    const auto orNone = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
    // The word "input" is kept as it is, since it is not a path; made absolute, it would name a
    // file in the current directory.
    settings.Set("subtitles", !subtitles                     ? "-"
                              : subtitles->source == "input" ? subtitles->source
                                                             : std::filesystem::absolute(subtitles->source).string());
    settings.Set("subtitle-language", orNone(subtitles ? subtitles->language : ""));
    settings.Set("subtitle-charset", orNone(subtitles ? subtitles->charset : ""));
    // An empty font is tested for before the path is made absolute, so that no font comes out as a
    // dash and not as something derived from the current directory.
    settings.Set(
        "subtitle-font",
        orNone(subtitles && !subtitles->font.empty() ? std::filesystem::absolute(subtitles->font).string() : ""));
    settings.Set("burn-subtitles", subtitles && subtitles->burn ? "yes" : "no");
    return settings;
}

}  // namespace vantrel::hosting::cli
