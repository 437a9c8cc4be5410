#include "export/ResumeJournal.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Standard.h"
#include "base/Version.h"
#include "export/CompositionParameters.h"
#include "export/ExportError.h"
#include "export/ParamIds.h"
#include "export/ReelMarkers.h"
#include "packaging/PackageNaming.h"

namespace vantrel::exportjob {
namespace {

constexpr auto kRecordInterval = std::chrono::seconds(1);

// A setting the journal keeps, and how a message names it.
struct JournalSetting {
    std::string key;
    std::string value;
    std::string name;
};

// The naming convention's fields as territory_rating_studio_facility, "no" when the title is the package's own.
std::string NamingText(const std::optional<packaging::NamingFields>& naming) {
    if (!naming) {
        return "no";
    }
    return naming->territory + "_" + naming->rating + "_" + naming->studio + "_" + naming->facility;
}

std::vector<JournalSetting> SettingsOf(const ExportSettings& settings, const host_api::ExportRecord& record,
                                       const std::string& contentKeys) {
    const auto yesNo = [](std::int32_t flag) { return std::string(flag != 0 ? "yes" : "no"); };
    const auto orNone = [](const std::string& text) { return text.empty() ? std::string("none") : text; };
    const packaging::CompositionSettings& composition = settings.composition;
    return {
        {"version", base::kVersionText, "plug-in version"},
        {"standard", std::string(base::StandardName(settings.standard)),
         std::string("standard (") + paramid::Standard + ")"},
        {"content-kind", std::string(ContentKindName(composition.kind)),
         std::string("content kind (") + paramid::ContentKind + ")"},
        {"reel-markers", orNone(ReelMarkersText(composition.markers)),
         std::string("reel markers (") + paramid::ReelMarkers + ")"},
        {"audio-language", orNone(composition.audioLanguage),
         std::string("sound's language (") + paramid::AudioLanguage + ")"},
        {"naming", NamingText(composition.naming),
         std::string("naming convention's fields (") + paramid::NamingConvention + ")"},
        {"ticks-per-second", std::to_string(settings.ticksPerSecond), "host's ticks per second"},
        {"start", std::to_string(record.startTime), "range's start (in host ticks)"},
        {"end", std::to_string(record.endTime), "range's end (in host ticks)"},
        {"pictures", yesNo(record.exportVideo), "choice of pictures"},
        {"sound", yesNo(record.exportAudio), "choice of sound"},
        {"frame-rate", std::to_string(settings.rateNumerator) + "/" + std::to_string(settings.rateDenominator),
         std::string("frame rate (") + paramid::VideoFps + ")"},
        {"picture-size", std::to_string(settings.width) + "x" + std::to_string(settings.height),
         std::string("picture size (") + paramid::VideoWidth + " x " + paramid::VideoHeight + ")"},
        {"quality", std::to_string(settings.quality), "quality (VANTREL_DCP_QUALITY)"},
        {"sound-rate", std::to_string(static_cast<long long>(settings.audioRate)),
         std::string("sound rate (") + paramid::AudioRatePerSecond + ")"},
        {"sound-channels", std::to_string(settings.channelType),
         std::string("channel type (") + paramid::AudioNumChannels + ")"},
        {"content-keys", contentKeys, std::string("content keys (") + paramid::Encrypt + ")"},
    };
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

ResumeJournal::ResumeJournal(std::filesystem::path directory, packaging::ExportJournal journal)
    : _directory(std::move(directory)), _journal(std::move(journal)), _recorded(std::chrono::steady_clock::now()) {}

ResumeJournal::ResumeJournal(std::filesystem::path directory, const std::wstring& title, const ExportSettings& settings,
                             const host_api::ExportRecord& record, const std::string& contentKeys, std::int64_t frames,
                             const std::function<base::Uuid()>& newUuid)
    : _directory(std::move(directory)), _recorded(std::chrono::steady_clock::now()) {
    for (const JournalSetting& setting : SettingsOf(settings, record, contentKeys)) {
        _journal.settings.emplace_back(setting.key, setting.value);
    }
    _journal.frames = frames;
    if (record.exportVideo != 0) {
        _journal.pictureId = newUuid();
        _journal.pictureFile = packaging::PictureTrackFileName(title, _journal.pictureId);
    }
    _journal.Write(_directory);
}

const base::Uuid& ResumeJournal::SoundId(const std::wstring& title, const std::function<base::Uuid()>& newUuid) {
    if (_journal.soundId == base::Uuid{}) {
        _journal.soundId = newUuid();
        _journal.soundFile = packaging::SoundTrackFileName(title, _journal.soundId);
        _journal.Write(_directory);
    }
    return _journal.soundId;
}

void ResumeJournal::DocumentIds(packaging::PackageInfo& package, const std::function<base::Uuid()>& newUuid) {
    if (_journal.packingListId == base::Uuid{}) {
        _journal.packingListId = newUuid();
        _journal.playlistId = newUuid();
        _journal.Write(_directory);
    }
    package.packingListId = _journal.packingListId;
    package.playlistId = _journal.playlistId;
}

ResumeJournal ResumeJournal::Resume(std::filesystem::path directory, const ExportSettings& settings,
                                    const host_api::ExportRecord& record, const std::string& contentKeys) {
    std::optional<packaging::ExportJournal> journal = packaging::ExportJournal::Read(directory);
    if (!journal) {
        BOOST_THROW_EXCEPTION(ExportError("cannot resume: " + Utf8(directory) + " holds no interrupted export (no " +
                                          Utf8(packaging::ExportJournal::PathIn(directory)) + ")"));
    }
    for (const JournalSetting& setting : SettingsOf(settings, record, contentKeys)) {
        const std::string before = journal->Setting(setting.key);
        if (before != setting.value) {
            BOOST_THROW_EXCEPTION(ExportError("cannot resume the interrupted export in " + Utf8(directory) + ": its " +
                                              setting.name + " was " + (before.empty() ? "not recorded" : before) +
                                              ", this export's is " + setting.value));
        }
    }
    ResumeJournal resumed(std::move(directory), std::move(*journal));
    resumed._resuming = true;
    return resumed;
}

void ResumeJournal::FramesWritten(mxf::MxfFileWriter& writer) {
    if (std::chrono::steady_clock::now() - _recorded < kRecordInterval) {
        return;
    }
    writer.Sync();
    Record(writer.FramesWritten());
}

void ResumeJournal::Continued(mxf::MxfFileWriter& writer) {
    writer.Sync();
    Record(writer.FramesWritten());
}

void ResumeJournal::PictureFinished(std::int64_t frames) { Record(frames); }

void ResumeJournal::Remove() { packaging::ExportJournal::Remove(_directory); }

void ResumeJournal::Record(std::int64_t frames) {
    _journal.framesWritten = frames;
    _journal.Write(_directory);
    _recorded = std::chrono::steady_clock::now();
}

}  // namespace vantrel::exportjob
