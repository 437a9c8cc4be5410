#include "export/ExportJob.h"

#include <boost/exception/diagnostic_information.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numeric>
#include <string>

#include "base/DurableFile.h"
#include "base/Exception.h"
#include "base/FileStreamSupport.h"
#include "export/AudioPass.h"
#include "export/ChannelLayout.h"
#include "export/CompositionParameters.h"
#include "export/DeliveryRules.h"
#include "export/EnvironmentSettings.h"
#include "export/ExportContext.h"
#include "export/ExportError.h"
#include "export/PackageDirectory.h"
#include "export/ParamIds.h"
#include "export/ResumeJournal.h"
#include "export/SubtitlePass.h"
#include "export/SubtitleSettings.h"
#include "export/VideoPass.h"
#include "j2k/CinemaProfile.h"
#include "packaging/IsdcfName.h"
#include "packaging/PackageNaming.h"

namespace vantrel::exportjob {
namespace {

// The 4K container is the largest picture the codestream profile allows.
constexpr std::int32_t kMaxWidth = 4096;
constexpr std::int32_t kMaxHeight = 2160;

// The composition as the track files hold it: a cancelled export keeps the markers within the frames written.
packaging::CompositionSettings CompositionOfFrames(packaging::CompositionSettings composition, std::int64_t frames) {
    std::erase_if(composition.markers,
                  [frames](const packaging::ReelMarker& marker) { return marker.frame >= frames; });
    return composition;
}

void Require(bool condition, const std::string& message) {
    if (!condition) {
        BOOST_THROW_EXCEPTION(ExportError(message));
    }
}

template <typename Suite>
void RequireSuite(const Suite* suite, const char* name) {
    if (suite == nullptr) {
        BOOST_THROW_EXCEPTION(MissingSuiteError(name));
    }
}

// A parameter set made before encryption was a setting of the dialog lacks it: clear.
bool ReadEncrypt(const HostParameters& parameters) {
    const std::int32_t value = parameters.IntegerOr(paramid::Encrypt, 0);
    Require(value == 0 || value == 1, std::string(paramid::Encrypt) + " holds " + std::to_string(value) +
                                          ", neither 0 (clear) nor 1 (encrypted)");
    return value == 1;
}

void RequireSuites(const exportjob::ExporterInstance& instance, bool video, bool audio) {
    RequireSuite(instance.exportParamSuite, host_api::kExportParamSuiteName);
    RequireSuite(instance.exportFileSuite, host_api::kExportFileSuiteName);
    RequireSuite(instance.timeSuite, host_api::kTimeSuiteName);
    if (video) {
        RequireSuite(instance.sequenceRenderSuite, host_api::kSequenceRenderSuiteName);
        RequireSuite(instance.pixelBufferSuite, host_api::kPixelBufferSuiteName);
        RequireSuite(instance.exportProgressSuite, host_api::kExportProgressSuiteName);
    }
    if (audio) {
        RequireSuite(instance.memorySuite, host_api::kMemorySuiteName);
        RequireSuite(instance.sequenceAudioSuite, host_api::kSequenceAudioSuiteName);
        RequireSuite(instance.audioSuite, host_api::kAudioSuiteName);
    }
}

// Reads every setting the passes use and refuses values they cannot work with, before anything
// is written.
ExportSettings ReadSettings(const host_api::ExportRecord& record, const exportjob::ExporterInstance& instance,
                            const HostParameters& parameters, bool video, bool audio) {
    ExportSettings s;
    s.resume = ResumeFromEnvironment();
    instance.timeSuite->getTicksPerSecond(&s.ticksPerSecond);
    Require(s.ticksPerSecond > 0, "the host counts " + std::to_string(s.ticksPerSecond) + " ticks per second");
    Require(record.endTime >= record.startTime, "the export range ends (" + std::to_string(record.endTime) +
                                                    ") before it starts (" + std::to_string(record.startTime) + ")");
    s.standard = ReadStandard(parameters);
    s.encrypt = ReadEncrypt(parameters);
    s.composition.standard = s.standard;
    if (!video && !audio) {
        return s;
    }
    s.ticksPerFrame = parameters.Ticks(paramid::VideoFps);
    Require(s.ticksPerFrame >= 1 && s.ticksPerFrame <= s.ticksPerSecond,
            std::string(paramid::VideoFps) + " holds " + std::to_string(s.ticksPerFrame) +
                " ticks per frame, outside 1 to " + std::to_string(s.ticksPerSecond));
    const auto g = std::gcd(s.ticksPerSecond, s.ticksPerFrame);
    s.rateNumerator = s.ticksPerSecond / g;
    s.rateDenominator = s.ticksPerFrame / g;
    s.composition = ReadComposition(parameters, s.standard, (record.endTime - record.startTime) / s.ticksPerFrame);
    if (video) {
        s.width = parameters.Integer(paramid::VideoWidth);
        s.height = parameters.Integer(paramid::VideoHeight);
        Require(s.width >= 1 && s.width <= kMaxWidth, std::string(paramid::VideoWidth) + " " + std::to_string(s.width) +
                                                          " is outside 1 to " + std::to_string(kMaxWidth));
        s.quality = QualityFromEnvironment();
        s.threads = ThreadsFromEnvironment();
        Require(s.height >= 1 && s.height <= kMaxHeight, std::string(paramid::VideoHeight) + " " +
                                                             std::to_string(s.height) + " is outside 1 to " +
                                                             std::to_string(kMaxHeight));
    }
    // Interop takes the rates it always took; SMPTE packages have a fixed set for each resolution.
    const bool fourK = video && j2k::profile::IsFourK(s.width, s.height);
    Require(s.standard == base::Standard::Interop || IsFrameRate(s.standard, fourK, s.rateNumerator, s.rateDenominator),
            std::string(paramid::VideoFps) + " gives " + std::to_string(s.rateNumerator) + "/" +
                std::to_string(s.rateDenominator) + " frames per second; SMPTE packages play " + (fourK ? "4K" : "2K") +
                " at " + FrameRatesText(s.standard, fourK));
    if (audio) {
        s.audioRate = parameters.Floating(paramid::AudioRatePerSecond);
        s.channelType = parameters.Integer(paramid::AudioNumChannels);
        s.channelCount = ChannelCountOfChannelType(s.channelType);
        Require(s.audioRate == 48000.0,
                std::string(paramid::AudioRatePerSecond) + " " + std::to_string(s.audioRate) + " Hz is not 48000 Hz");
        Require(s.channelCount >= 1, std::string(paramid::AudioNumChannels) + " holds the unknown channel type " +
                                         std::to_string(s.channelType));
        Require(s.channelType != host_api::kChannelType71 || CarriesSevenOne(s.standard),
                std::string(paramid::AudioNumChannels) +
                    " holds 7.1, which Interop packages do not carry (they label no channels, and players take "
                    "the seventh and eighth for the hearing- and visually-impaired tracks): choose SMPTE");
        instance.timeSuite->getTicksPerAudioSample(static_cast<float>(s.audioRate), &s.ticksPerSample);
        Require(s.ticksPerSample >= 1,
                "the host counts " + std::to_string(s.ticksPerSample) + " ticks per audio sample");
    }
    return s;
}

// The range the passes export: whole frames from the frame that holds the start time.
subtitle::CueRange RangeOfFrames(const host_api::ExportRecord& record, const ExportSettings& settings) {
    const host_api::HostTime frame = settings.ticksPerFrame;
    return {frame * (record.startTime / frame), frame * ((record.endTime - record.startTime) / frame),
            settings.ticksPerSecond};
}

// The reel's length as the playlist gives it: the shorter track file's where there are both.
std::int64_t ReelFrames(const packaging::PictureTrackInfo& picture, const packaging::SoundTrackInfo& sound, bool video,
                        bool audio) {
    if (video && audio) {
        return std::min<std::int64_t>(picture.duration, sound.duration);
    }
    return video ? std::int64_t{picture.duration} : sound.duration;
}

// The files are on the disk once written; their entries in the package directory, and the directory's
// own in its parent, join them.
void PutEntriesOnDisk(const std::filesystem::path& directory) {
    base::SyncDirectory(directory.string());
    const std::filesystem::path parent = directory.parent_path();
    base::SyncDirectory(parent.empty() ? std::string(".") : parent.string());
}

host_api::HostResult Export(host_api::ExportRecord& record, const ExportComponents& components) {
    Require(record.privateData != nullptr, "the export record carries no exporter instance");
    auto& instance = *static_cast<exportjob::ExporterInstance*>(record.privateData);
    const bool video = record.exportVideo != 0;
    const bool audio = record.exportAudio != 0;
    RequireSuites(instance, video, audio);

    const HostParameters parameters(*instance.exportParamSuite, record.exporterId);
    ExportContext context{record, instance, parameters, components,
                          ReadSettings(record, instance, parameters, video, audio)};
    const host_api::HostTime duration = record.endTime - record.startTime;
    const float videoShare = audio ? 0.9f : 1.0f;

    packaging::PackageInfo package;
    package.directory = ReadOutputPath(*instance.exportFileSuite, record.fileObject);
    package.title = packaging::PackageTitle(package.directory);
    const std::optional<PackageEncryption> encryption = PackageEncryption::For(
        context.settings.encrypt, context.settings.standard, package.directory, context.settings.resume);
    context.encryption = encryption ? &*encryption : nullptr;
    const subtitle::CueTimeBase editRate{context.settings.rateNumerator, context.settings.rateDenominator};
    std::optional<SubtitlePass> subtitles;
    if (const auto settings = ReadSubtitleSettings(parameters); settings && (video || audio)) {
        subtitles.emplace(*settings, context.settings.standard, RangeOfFrames(record, context.settings), editRate);
        context.settings.composition.subtitleLanguage = settings->language;
    }
    MakePackageDirectory(package.directory);

    const std::filesystem::path directory = base::detail::PlatformPath(package.directory);
    const host_api::HostTime F = context.settings.ticksPerFrame;
    const std::int64_t frames = F > 0 ? record.endTime / F - record.startTime / F : 0;
    const std::string contentKeys = encryption ? encryption->KeyIdsText() : "none";
    ResumeJournal journal = context.settings.resume
                                ? ResumeJournal::Resume(directory, context.settings, record, contentKeys)
                                : ResumeJournal(directory, package.title, context.settings, record, contentKeys, frames,
                                                components.newUuid);
    context.journal = &journal;
    if (encryption) {
        // The playlist's id is drawn now, for the DKDM that keeps new keys from the first frame on.
        journal.DocumentIds(package, components.newUuid);
        encryption->KeepNewKeys(*package.playlistId, package.title);
    }

    packaging::PictureTrackInfo picture{};
    packaging::SoundTrackInfo sound{};
    host_api::HostResult result = host_api::kResultOk;
    if (video) {
        result = RunVideoPass(context, videoShare, duration, picture, package);
    }
    if (audio && result == host_api::kResultOk) {
        result = RunAudioPass(context, duration, sound, package);
    }
    package.composition = CompositionOfFrames(context.settings.composition, video ? picture.duration : sound.duration);
    if (subtitles) {
        subtitles->Write(ReelFrames(picture, sound, video, audio), editRate, package,
                         encryption ? std::optional(encryption->Subtitle()) : std::nullopt);
    }
    packaging::ApplyNamingConvention(package, picture, sound,
                                     std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    journal.DocumentIds(package, components.newUuid);
    components.makeXmlWriter(picture, sound, encryption ? encryption->Signer() : nullptr)->Write(package);
    if (encryption) {
        encryption->WriteDkdm(package);
    }
    PutEntriesOnDisk(directory);
    if (result == host_api::kResultOk) {
        journal.Remove();
    }
    return result;
}

void ReportFailure(const std::string& cause) {
    std::fprintf(stderr, "Vantrel DCP: export failed: %s\n", cause.c_str());
}

}  // namespace

host_api::HostResult RunExport(host_api::StandardParams*, host_api::ExportRecord* record) {
    static const ExportComponents real = ExportComponents::Real();
    return RunExport(nullptr, record, real);
}

host_api::HostResult RunExport(host_api::StandardParams*, host_api::ExportRecord* record,
                               const ExportComponents& components) {
    try {
        if (record == nullptr) {
            BOOST_THROW_EXCEPTION(ExportError("the host sent no export record"));
        }
        return Export(*record, components);
    } catch (const MissingSuiteError& error) {
        ReportFailure(error.what());
        return host_api::kResultOutOfMemory;
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    } catch (...) {
        ReportFailure("an unknown error: " + boost::current_exception_diagnostic_information());
    }
    return host_api::kResultExportFailed;
}

}  // namespace vantrel::exportjob
