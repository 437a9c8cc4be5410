#include "plugin/ParamSummary.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "export/HostParameters.h"
#include "export/ParamIds.h"
#include "j2k/CinemaProfile.h"
#include "plugin/HostText.h"
#include "plugin/LabelTable.h"
#include "plugin/ParamCells.h"

namespace vantrel::plugin {

namespace {

constexpr std::size_t kTextLimit = 255;
constexpr std::size_t kSampleRatePieceLimit = 19;
constexpr std::int32_t kRussianColumn = 1;

std::u16string Cut(std::u16string text, std::size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}

}  // namespace

ParamSummary::ParamSummary(const exportjob::ExporterInstance& instance, host_api::ExporterId exporterId)
    : _instance(instance), _exporterId(exporterId) {}

host_api::HostResult ParamSummary::Write(host_api::ParamSummaryRecord& record) const {
    if (_instance.exportParamSuite == nullptr || _instance.timeSuite == nullptr) {
        return host_api::kResultOk;
    }
    const Texts texts = Describe();
    CopyToHostField(texts.video, record.videoSummary);
    CopyToHostField(texts.audio, record.audioSummary);
    CopyToHostField(texts.bitrate, record.bitrateSummary);
    return host_api::kResultOk;
}

ParamSummary::Texts ParamSummary::Describe() const {
    const host_api::ExportParamSuite& suite = *_instance.exportParamSuite;
    const auto value = [&](const char* id) { return ReadParamValues(suite, _exporterId, 0, id).value; };
    const std::int32_t width = value(exportjob::paramid::VideoWidth).intValue;
    const std::int32_t height = value(exportjob::paramid::VideoHeight).intValue;
    const host_api::HostTime frameDuration = value(exportjob::paramid::VideoFps).timeValue;
    value(exportjob::paramid::VideoAspect);  // read like the others, but a cinema package always shows square pixels
    const double sampleRate = value(exportjob::paramid::AudioRatePerSecond).floatValue;
    const std::int32_t channelType = value(exportjob::paramid::AudioNumChannels).intValue;
    // A parameter set made before the standard existed holds none: Interop.
    const bool smpte = value(exportjob::paramid::Standard).intValue == 1;
    const bool encrypted = value(exportjob::paramid::Encrypt).intValue == 1;
    host_api::HostTime ticksPerSecond = 0;
    _instance.timeSuite->getTicksPerSecond(&ticksPerSecond);

    const exportjob::HostParameters texts(suite, _exporterId);
    const bool subtitles = !texts.Text(exportjob::paramid::SubtitleFile).empty();
    const std::string subtitleLanguage = texts.Text(exportjob::paramid::SubtitleLanguage);

    const float pixelAspect = static_cast<float>(1) / static_cast<float>(1);
    const float frameRate = static_cast<float>(ticksPerSecond) / static_cast<float>(frameDuration);

    Texts summary;
    // "%ix%i (%0.1f), %0.1f fps, %ls, %s, %ls": the size, rate and field order, then the resolution and the
    // standard of the package; then its encryption and its subtitles with their language, when it has them.
    std::u16string video =
        Utf16FromAscii(std::to_string(width) + "x" + std::to_string(height) + " (" + FixedPointText(pixelAspect, 1) +
                       "), " + FixedPointText(frameRate, 1) + " fps, ") +
        LabelTable::Text(LabelRow::LabelProgressive) +
        Utf16FromAscii(j2k::profile::IsFourK(width, height) ? ", 4K, " : ", 2K, ") +
        LabelTable::Text(smpte ? LabelRow::LabelSmpte : LabelRow::LabelInterop);
    if (encrypted) {
        video += u", " + std::u16string(LabelTable::Text(LabelRow::LabelEncryptedSummary));
    }
    if (subtitles) {
        video += u", " + std::u16string(LabelTable::Text(LabelRow::LabelSubtitles)) + u" " +
                 Utf16FromAscii(subtitleLanguage);
    }
    summary.video = Cut(std::move(video), kTextLimit);

    // "%.0f Hz, " ("%.0f Гц, " in Russian), then the channel layout.
    const std::u16string_view hertz = languageColumn == kRussianColumn ? u" Гц, " : u" Hz, ";
    std::u16string audio =
        Cut(Utf16FromAscii(FixedPointText(sampleRate, 0)) + std::u16string(hertz), kSampleRatePieceLimit);
    if (channelType == host_api::kChannelTypeStereo) {
        audio += LabelTable::Text(LabelRow::LabelStereo);
    } else if (channelType == host_api::kChannelType51) {
        audio += u"5.1";
    } else if (channelType == host_api::kChannelType71) {
        audio += u"7.1";
    } else {
        audio += u"Unknown channel type";
    }
    summary.audio = Cut(std::move(audio), kTextLimit);

    // "%ls 250 %ls": the target is always 250 Mbit/s, whatever the bit-rate parameter holds.
    summary.bitrate =
        Cut(std::u16string(LabelTable::Text(LabelRow::LabelTarget)) + u" 250 " + LabelTable::Text(LabelRow::LabelMbps),
            kTextLimit);
    return summary;
}

}  // namespace vantrel::plugin
