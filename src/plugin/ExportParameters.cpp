/*
 * Describes the export settings to the host through its parameter suite and keeps dependent
 * choices consistent. BuildDefaults creates the tree with its default values, PostProcess then
 * supplies names and value lists, and Changed rewrites the values that follow from a new choice
 * and asks for a rebuild. The chosen values stay with the host and are read back whenever a
 * decision depends on them. The language column is the one thing set here that outlasts the
 * object. The private helpers use the parameter suite without checking it, so the public methods
 * test it for null first.
 */
#include "plugin/ExportParameters.h"

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/CompositionParameters.h"
#include "export/Containers.h"
#include "export/DeliveryRules.h"
#include "export/ParamIds.h"
#include "plugin/HostText.h"
#include "plugin/LabelTable.h"
#include "plugin/ParamCells.h"

namespace vantrel::plugin {

namespace {

using host_api::ParamType;

// These bounds are in 2K pixels and span the containers: Flat gives the least width, Scope the
// least height and Full both upper ends. UpdatePictureSize scales them for 4K.
constexpr std::int32_t kContainerMinWidth = exportjob::kFlatContainer.width;
constexpr std::int32_t kContainerMaxWidth = exportjob::kFullContainer.width;
constexpr std::int32_t kContainerMinHeight = exportjob::kScopeContainer.height - 1;  // one below Scope's
constexpr std::int32_t kContainerMaxHeight = exportjob::kFullContainer.height;
// The Resolution parameter's values; the 4K containers are the 2K ones doubled.
constexpr std::int32_t kResolution2k = 2;
// FourK() compares with this value alone, so a stored value other than 4 counts as 2K.
constexpr std::int32_t kResolution4k = 4;
constexpr std::int32_t kStandardInterop = 0;
constexpr std::int32_t kStandardSmpte = 1;
constexpr std::int32_t kEncryptOff = 0;
constexpr std::int32_t kEncryptOn = 1;
constexpr char16_t kTabGroupName[] = u"test";
constexpr std::int32_t kParamsVersion = 2;
constexpr std::int32_t kButtonPrivateDataSize = 4;

// Ticks per frame of a whole frame rate: T / n in integers, times the rate's denominator of 1.
host_api::HostTime FrameDuration(host_api::HostTime ticksPerSecond, std::int32_t framesPerSecond) {
    // The division rounds down when the rate does not divide the ticks. The default, the list
    // entries and the check in KeepOfferedChoices all go through here, so equal rates give equal
    // values and can be compared with ==. With 240000 ticks a second, 24 fps gives 10000 and 25
    // fps gives 9600.
    return ticksPerSecond / framesPerSecond;
}

// One choice in a parameter's list. The label is borrowed, so its text must live at least until
// the entry has been handed to the suite.
struct ListEntry {
    host_api::ValueCell value;
    const char16_t* label;
};

}  // namespace

// Keeps a reference to the instance, not a copy, so the instance must outlive this object.
ExportParameters::ExportParameters(const exportjob::ExporterInstance& instance, host_api::ExporterId exporterId)
    : _instance(instance), _exporterId(exporterId) {}

host_api::HostResult ExportParameters::BuildDefaults() {
    // The language comes first because the group names added below are looked up in the label
    // table. This and the source questions run even when there is no parameter suite to add to.
    ChooseLanguageColumn();
    const SourceDefaults source = ReadSourceDefaults();
    if (_instance.exportParamSuite == nullptr) {
        return host_api::kResultOk;
    }
    AddGroupsAndParams(source, TicksPerSecond());
    _instance.exportParamSuite->setParamsVersion(_exporterId, kParamsVersion);
    return host_api::kResultOk;
}

host_api::HostResult ExportParameters::PostProcess() {
    if (_instance.exportParamSuite == nullptr) {
        return host_api::kResultOk;
    }
    const std::optional<host_api::HostTime> ticksPerSecond = TicksPerSecond();
    // Without ticks BuildDefaults adds no frame-rate parameter, so there is none to name.
    SetNames(ticksPerSecond.has_value());
    RebuildLists(ticksPerSecond);
    return host_api::kResultOk;
}

// Takes from the record just which parameter changed and in which group. The new value is read
// back through the suite, so this relies on the host having stored it before sending the selector.
host_api::HostResult ExportParameters::Changed(host_api::ParamChangedRecord& record) {
    const host_api::ExportParamSuite* suite = _instance.exportParamSuite;
    if (suite == nullptr) {
        return host_api::kResultOutOfMemory;
    }
    // Made a std::string so that the comparisons below compare the text and not pointers.
    const std::string changed = IdentifierFromField(record.changedParamId);
    const bool container = changed == exportjob::paramid::Container;
    const bool resolution = changed == exportjob::paramid::Resolution;
    const bool standard = changed == exportjob::paramid::Standard;
    if (container || resolution) {
        // A changed container is read from the group the host reports; a changed resolution says
        // nothing about the container's group, so group 0 is used. The width and height are
        // written to group 0 in both cases.
        UpdatePictureSize(container ? record.groupIndex : 0);
    }
    // The container has no part in which rates, channels or encryption are offered, so a container
    // change skips this.
    if (standard || resolution) {
        KeepOfferedChoices();
    }
    if (container || resolution || standard) {
        // Set after the dependent values are written, so that the rebuild finds them in place. For
        // other parameters the field is left as the host sent it.
        record.rebuildAllParams = 1;
    }
    return host_api::kResultOk;
}

void ExportParameters::UpdatePictureSize(std::int32_t containerGroup) const {
    const host_api::ExportParamSuite& suite = *_instance.exportParamSuite;
    // The stored pair is width then height in 2K pixels, whatever the resolution, because the
    // container list holds the 2K sizes alone. Doubling it here therefore never doubles twice:
    // 2048 by 1080 becomes 4096 by 2160 in 4K, and returns to 2048 by 1080 in 2K.
    const host_api::ValueCell size =
        ReadParamValues(suite, _exporterId, containerGroup, exportjob::paramid::Container).value;
    // The 4K containers are the 2K ones doubled, and so are the hidden size's ranges.
    const std::int32_t scale = FourK() ? 2 : 1;
    const host_api::ParamValues width =
        MakeParamValues(IntegerCell(scale * kContainerMinWidth), IntegerCell(scale * kContainerMaxWidth),
                        IntegerCell(scale * size.pair.first), true);
    // The lower bound is one below Scope's height, so the one is added back before scaling and
    // taken off after. With a Scope height of 858 the bound is 857 in 2K and 2 * 858 - 1 = 1715 in
    // 4K; doubling 857 would give 1714.
    const host_api::ParamValues height =
        MakeParamValues(IntegerCell(scale * (kContainerMinHeight + 1) - 1), IntegerCell(scale * kContainerMaxHeight),
                        IntegerCell(scale * size.pair.second), true);
    suite.replaceValues(_exporterId, 0, exportjob::paramid::VideoWidth, &width);
    suite.replaceValues(_exporterId, 0, exportjob::paramid::VideoHeight, &height);
}

// Each of the three checks reads the parameter's whole value set, changes the value alone and
// writes it back, which keeps the range and flags. Nothing is written when the current choice is
// still offered. The conditions must match those in RebuildLists, or a stored value could be
// missing from its list.
void ExportParameters::KeepOfferedChoices() const {
    const host_api::ExportParamSuite& suite = *_instance.exportParamSuite;
    // No ticks means no frame-rate parameter was added, but the sound and encryption checks below
    // still have to run.
    if (const std::optional<host_api::HostTime> ticksPerSecond = TicksPerSecond()) {
        host_api::ParamValues fps = ReadParamValues(suite, _exporterId, 0, exportjob::paramid::VideoFps);
        bool offered = false;
        // Compares durations, not rates. With 240000 ticks a second a stored 4000 is 60 fps; if
        // the rates offered were 24 and 48, that is 10000 and 5000, nothing would match and 10000
        // would be written.
        for (const int rate : exportjob::FrameRates(Standard(), FourK())) {
            offered = offered || fps.value.timeValue == FrameDuration(*ticksPerSecond, rate);
        }
        if (!offered) {
            fps.value = TicksCell(FrameDuration(*ticksPerSecond, 24));
            suite.replaceValues(_exporterId, 0, exportjob::paramid::VideoFps, &fps);
        }
    }
    host_api::ParamValues channels = ReadParamValues(suite, _exporterId, 0, exportjob::paramid::AudioNumChannels);
    // 7.1 is the one layout that depends on the standard, so stereo and 5.1 are left as chosen.
    if (channels.value.intValue == host_api::kChannelType71 && !exportjob::CarriesSevenOne(Standard())) {
        channels.value = IntegerCell(host_api::kChannelTypeStereo);
        suite.replaceValues(_exporterId, 0, exportjob::paramid::AudioNumChannels, &channels);
    }
    host_api::ParamValues encrypt = ReadParamValues(suite, _exporterId, 0, exportjob::paramid::Encrypt);
    // This works one way: leaving SMPTE turns encryption off, and coming back to SMPTE does not
    // turn it on again.
    if (encrypt.value.intValue == kEncryptOn && Standard() != base::Standard::Smpte) {
        encrypt.value = IntegerCell(kEncryptOff);
        suite.replaceValues(_exporterId, 0, exportjob::paramid::Encrypt, &encrypt);
    }
}

// Asks the host on every call, so a choice made just before is seen. A value other than the SMPTE
// one reads as Interop.
base::Standard ExportParameters::Standard() const {
    const std::int32_t value =
        ReadParamValues(*_instance.exportParamSuite, _exporterId, 0, exportjob::paramid::Standard).value.intValue;
    return value == kStandardSmpte ? base::Standard::Smpte : base::Standard::Interop;
}

bool ExportParameters::FourK() const {
    return ReadParamValues(*_instance.exportParamSuite, _exporterId, 0, exportjob::paramid::Resolution)
               .value.intValue == kResolution4k;
}

void ExportParameters::ChooseLanguageColumn() const {
    // Without the suite the column keeps the value it had.
    if (_instance.appInfoSuite == nullptr) {
        return;
    }
    // The host writes at most 8 bytes; a larger zeroed buffer keeps the code terminated whatever it does.
    std::array<char, 16> code{};
    _instance.appInfoSuite->getAppInfo(host_api::AppInfoKey::Language, code.data());
    // Forces an end to the string even if all 16 bytes were filled, since the code is next read as
    // a C string.
    code.back() = '\0';
    // The column is not a member, which is how a const method can set it. It outlives this object,
    // so labels looked up for later selectors use the same language.
    languageColumn = LanguageColumnFromCode(code.data());
}

ExportParameters::SourceDefaults ExportParameters::ReadSourceDefaults() const {
    SourceDefaults source;
    const host_api::ExportInfoSuite* suite = _instance.exportInfoSuite;
    if (suite == nullptr) {
        return source;
    }
    // Each question gets a fresh empty cell, so one answer cannot carry over into the next.
    const auto ask = [this, suite](host_api::SourceInfoKey key) {
        host_api::ValueCell cell = EmptyCell();
        suite->getSourceInfo(_exporterId, key, &cell);
        return cell;
    };
    const std::int32_t width = ask(host_api::SourceInfoKey::VideoWidth).intValue;
    const std::int32_t height = ask(host_api::SourceInfoKey::VideoHeight).intValue;
    source.fieldType = ask(host_api::SourceInfoKey::VideoFieldType).intValue;
    // Asked as the host expects, but a cinema package always has square pixels and stereo by default.
    ask(host_api::SourceInfoKey::PixelAspect);
    ask(host_api::SourceInfoKey::AudioChannelType);
    // Zero counts as unknown and keeps the default, for width and height separately: an answer of
    // 1920 by 0 gives 1920 by 1080.
    source.width = width != 0 ? width : source.width;
    source.height = height != 0 ? height : source.height;
    return source;
}

// An empty result means there is no time suite. Callers then leave the frame rate out of the
// defaults, the names, the lists and the check on offered choices, since its values cannot be
// expressed.
std::optional<host_api::HostTime> ExportParameters::TicksPerSecond() const {
    if (_instance.timeSuite == nullptr) {
        return std::nullopt;
    }
    host_api::HostTime ticksPerSecond = 0;
    _instance.timeSuite->getTicksPerSecond(&ticksPerSecond);
    return ticksPerSecond;
}

void ExportParameters::AddGroupsAndParams(const SourceDefaults& source,
                                          std::optional<host_api::HostTime> ticksPerSecond) const {
    const host_api::ExportParamSuite& suite = *_instance.exportParamSuite;
    std::int32_t groupIndex = 0;
    // The host fills in the index that every group and parameter below is added under.
    suite.addMultiGroup(_exporterId, &groupIndex);

    // Each parent is added before the groups and parameters that name it, so keep that order when
    // inserting new ones.
    const auto addGroup = [&](const char* parent, const char* id, const char16_t* name) {
        suite.addParamGroup(_exporterId, groupIndex, parent, id, name, 0, 0, 0);
    };
    const auto addParam = [&](const char* parent, const char* id, ParamType type, const host_api::ParamValues& values) {
        const host_api::ParamRecord param = MakeParamRecord(id, type, values);
        suite.addParam(_exporterId, groupIndex, parent, &param);
    };
    // For parameters picked from a list: the minimum and maximum stay empty, as the entries from
    // RebuildLists set the choice.
    const auto noRange = [&](const char* parent, const char* id, ParamType type, const host_api::ValueCell& value) {
        addParam(parent, id, type, MakeParamValues(EmptyCell(), EmptyCell(), value, false));
    };

    addGroup(exportjob::paramid::TopParamGroup, exportjob::paramid::VideoTabGroup, kTabGroupName);
    addGroup(exportjob::paramid::VideoTabGroup, exportjob::paramid::BasicVideoGroup,
             LabelTable::Text(LabelRow::LabelBasicVideo));
    // 1 is the sole entry RebuildLists gives this parameter, so default and list must change
    // together. The audio codec and the sample size work the same way.
    noRange(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoCodec, ParamType::Integer, IntegerCell(1));
    // The default is the Full container. The lower bound combines Flat's width with Scope's
    // reduced height, so it is a limit for the pair and not a container of its own.
    addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::Container, ParamType::Pair,
             MakeParamValues(PairCell(kContainerMinWidth, kContainerMinHeight),
                             PairCell(kContainerMaxWidth, kContainerMaxHeight),
                             PairCell(kContainerMaxWidth, kContainerMaxHeight), false));
    // Hidden, and starting from the source's size at the 2K range. Once the user picks a container
    // or resolution, UpdatePictureSize replaces both value and range, here and for the height.
    addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoWidth, ParamType::Integer,
             MakeParamValues(IntegerCell(kContainerMinWidth), IntegerCell(kContainerMaxWidth),
                             IntegerCell(source.width), true));
    addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoHeight, ParamType::Integer,
             MakeParamValues(IntegerCell(kContainerMinHeight), IntegerCell(kContainerMaxHeight),
                             IntegerCell(source.height), true));
    if (ticksPerSecond) {
        // The value is the length of a frame, so the range reads backwards as a rate: the maximum,
        // a full second of ticks, is 1 fps, and the minimum is a single tick per frame.
        addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoFps, ParamType::FrameDuration,
                 MakeParamValues(TicksCell(1), TicksCell(*ticksPerSecond),
                                 TicksCell(FrameDuration(*ticksPerSecond, 24)), false));
    }
    noRange(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoFieldType, ParamType::Integer,
            IntegerCell(source.fieldType));
    suite.setParamOption(_exporterId, groupIndex, exportjob::paramid::VideoAspect, 0);
    // This pair is hidden; the floating parameter after it carries the same label and is the one
    // shown, with square pixels as its single choice.
    addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoAspect, ParamType::Pair,
             MakeParamValues(PairCell(10, 11), PairCell(2, 1), PairCell(1, 1), true));
    addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::FakedPar, ParamType::Floating,
             MakeParamValues(FloatingCell(1.0), FloatingCell(1.0), FloatingCell(1.0), false));
    addGroup(exportjob::paramid::VideoTabGroup, exportjob::paramid::VideoCodecGroup,
             LabelTable::Text(LabelRow::LabelAdditionalTools));
    host_api::ParamValues button = MakeParamValues(EmptyCell(), EmptyCell(), EmptyCell(), false);
    button.privateDataSize = kButtonPrivateDataSize;
    addParam(exportjob::paramid::VideoCodecGroup, exportjob::paramid::PlayerButton, ParamType::Button, button);
    // Minimum, maximum and default are equal, which fixes the bitrate at 250.
    addParam(exportjob::paramid::BasicVideoGroup, exportjob::paramid::VideoTargetBitrate, ParamType::Floating,
             MakeParamValues(FloatingCell(250.0), FloatingCell(250.0), FloatingCell(250.0), false));

    addGroup(exportjob::paramid::TopParamGroup, exportjob::paramid::AudioTabGroup, kTabGroupName);
    addGroup(exportjob::paramid::AudioTabGroup, exportjob::paramid::BasicAudioGroup,
             LabelTable::Text(LabelRow::LabelBasicAudio));
    noRange(exportjob::paramid::BasicAudioGroup, exportjob::paramid::AudioCodec, ParamType::Integer, IntegerCell(1));
    noRange(exportjob::paramid::BasicAudioGroup, exportjob::paramid::AudioRatePerSecond, ParamType::Floating,
            FloatingCell(48000.0));
    noRange(exportjob::paramid::BasicAudioGroup, exportjob::paramid::AudioNumChannels, ParamType::Integer,
            IntegerCell(host_api::kChannelTypeStereo));
    noRange(exportjob::paramid::BasicAudioGroup, exportjob::paramid::AudioSampleSize, ParamType::Integer,
            IntegerCell(1));

    // What the package is; every default gives the Interop package as it always was.
    addGroup(exportjob::paramid::VideoTabGroup, exportjob::paramid::PackageGroup,
             LabelTable::Text(LabelRow::LabelPackage));
    // Interop as the default also requires encryption to start off, since RebuildLists offers it
    // for SMPTE alone.
    noRange(exportjob::paramid::PackageGroup, exportjob::paramid::Standard, ParamType::Integer,
            IntegerCell(kStandardInterop));
    noRange(exportjob::paramid::BasicVideoGroup, exportjob::paramid::Resolution, ParamType::Integer,
            IntegerCell(kResolution2k));
    // The enum's number is stored, and RebuildLists uses the position in ContentKindNames() as the
    // value, so the enum and that list must keep the same order.
    noRange(exportjob::paramid::PackageGroup, exportjob::paramid::ContentKind, ParamType::Integer,
            IntegerCell(static_cast<std::int32_t>(packaging::ContentKind::Feature)));
    noRange(exportjob::paramid::PackageGroup, exportjob::paramid::NamingConvention, ParamType::Integer, IntegerCell(0));
    noRange(exportjob::paramid::PackageGroup, exportjob::paramid::Encrypt, ParamType::Integer,
            IntegerCell(kEncryptOff));
    // The text settings: hidden, their text in the private data; the sound's language with the sound.
    for (const char* id : exportjob::paramid::TextParams) {
        // The string_view makes this a comparison of text; two plain char pointers would compare
        // addresses.
        const bool sound = std::string_view(id) == exportjob::paramid::AudioLanguage;
        addParam(sound ? exportjob::paramid::BasicAudioGroup : exportjob::paramid::PackageGroup, id, ParamType::Integer,
                 MakeParamValues(EmptyCell(), EmptyCell(), IntegerCell(0), true));
    }

    // Subtitles: text settings, hidden, their text in the private data; none gives no subtitles.
    addGroup(exportjob::paramid::VideoTabGroup, exportjob::paramid::SubtitleGroup,
             LabelTable::Text(LabelRow::LabelSubtitles));
    for (const char* id : exportjob::paramid::SubtitleParams) {
        addParam(exportjob::paramid::SubtitleGroup, id, ParamType::Integer,
                 MakeParamValues(EmptyCell(), EmptyCell(), IntegerCell(0), true));
    }
}

void ExportParameters::SetNames(bool withFrameRate) const {
    const host_api::ExportParamSuite& suite = *_instance.exportParamSuite;
    // A new group or parameter needs a row here for PostProcess to name it in the current
    // language.
    const std::pair<const char*, LabelRow> names[] = {
        {exportjob::paramid::VideoCodecGroup, LabelRow::LabelAdditionalTools},
        {exportjob::paramid::BasicVideoGroup, LabelRow::LabelBasicVideo},
        {exportjob::paramid::VideoWidth, LabelRow::LabelWidth},
        {exportjob::paramid::VideoHeight, LabelRow::LabelHeight},
        {exportjob::paramid::VideoFps, LabelRow::LabelFrameRate},
        {exportjob::paramid::BasicAudioGroup, LabelRow::LabelBasicAudio},
        {exportjob::paramid::AudioRatePerSecond, LabelRow::LabelSampleRate},
        {exportjob::paramid::VideoTargetBitrate, LabelRow::LabelBitrate},
        {exportjob::paramid::VideoAspect, LabelRow::LabelAspect},
        {exportjob::paramid::FakedPar, LabelRow::LabelAspect},
        {exportjob::paramid::AudioNumChannels, LabelRow::LabelChannels},
        {exportjob::paramid::Container, LabelRow::LabelVideoDimensions},
        {exportjob::paramid::VideoCodec, LabelRow::LabelVideoCodec},
        {exportjob::paramid::AudioCodec, LabelRow::LabelAudioCodec},
        {exportjob::paramid::AudioSampleSize, LabelRow::LabelSampleSize},
        {exportjob::paramid::PlayerButton, LabelRow::LabelWebsite},
        {exportjob::paramid::VideoFieldType, LabelRow::LabelFieldOrder},
        {exportjob::paramid::PackageGroup, LabelRow::LabelPackage},
        {exportjob::paramid::Standard, LabelRow::LabelStandard},
        {exportjob::paramid::Resolution, LabelRow::LabelResolution},
        {exportjob::paramid::ContentKind, LabelRow::LabelContentKind},
        {exportjob::paramid::NamingConvention, LabelRow::LabelNamingConvention},
        {exportjob::paramid::Encrypt, LabelRow::LabelEncrypt},
        {exportjob::paramid::AudioLanguage, LabelRow::LabelAudioLanguage},
        {exportjob::paramid::ReelMarkers, LabelRow::LabelReelMarkers},
        {exportjob::paramid::NamingTerritory, LabelRow::LabelTerritory},
        {exportjob::paramid::NamingRating, LabelRow::LabelRating},
        {exportjob::paramid::NamingStudio, LabelRow::LabelStudio},
        {exportjob::paramid::NamingFacility, LabelRow::LabelFacility},
        {exportjob::paramid::SubtitleGroup, LabelRow::LabelSubtitles},
        {exportjob::paramid::SubtitleFile, LabelRow::LabelSubtitleFile},
        {exportjob::paramid::SubtitleLanguage, LabelRow::LabelSubtitleLanguage},
        {exportjob::paramid::SubtitleCharset, LabelRow::LabelSubtitleCharset},
        {exportjob::paramid::SubtitleFont, LabelRow::LabelSubtitleFont},
    };
    for (const auto& [id, row] : names) {
        // Compares pointers, which works because the table row was filled from this same constant.
        if (id == exportjob::paramid::VideoFps && !withFrameRate) {
            continue;
        }
        suite.setName(_exporterId, 0, id, LabelTable::Text(row));
    }
}

void ExportParameters::RebuildLists(std::optional<host_api::HostTime> ticksPerSecond) const {
    const host_api::ExportParamSuite& suite = *_instance.exportParamSuite;
    const auto rebuildFrom = [&](const char* id, const std::vector<ListEntry>& entries) {
        // Emptying the list first is what makes a repeated rebuild harmless; otherwise each pass
        // would append the same entries again.
        suite.clearList(_exporterId, 0, id);
        for (const ListEntry& entry : entries) {
            suite.addListEntry(_exporterId, 0, id, &entry.value, entry.label);
        }
    };
    const auto rebuild = [&](const char* id, std::initializer_list<ListEntry> entries) {
        rebuildFrom(id, std::vector<ListEntry>(entries));
    };
    // The rates and the sound the chosen standard and resolution offer.
    const base::Standard standard = Standard();
    const auto label = [](LabelRow row) { return LabelTable::Text(row); };

    rebuild(exportjob::paramid::VideoTargetBitrate, {{FloatingCell(250.0), u"250"}});
    const auto cell = [](exportjob::ContainerSize size) { return PairCell(size.width, size.height); };
    // The sizes stay in 2K pixels even when 4K is chosen. UpdatePictureSize does the doubling, so
    // scaling them here as well would double the picture size twice.
    rebuild(exportjob::paramid::Container, {{cell(exportjob::kFullContainer), label(LabelRow::LabelFull)},
                                            {cell(exportjob::kScopeContainer), label(LabelRow::LabelScope)},
                                            {cell(exportjob::kFlatContainer), label(LabelRow::LabelFlat)}});
    rebuild(exportjob::paramid::VideoAspect, {{PairCell(1, 1), label(LabelRow::LabelSquarePixels)}});
    rebuild(exportjob::paramid::FakedPar, {{FloatingCell(1.0), label(LabelRow::LabelSquarePixels)}});
    rebuild(exportjob::paramid::VideoFieldType,
            {{IntegerCell(host_api::kFieldTypeProgressive), label(LabelRow::LabelProgressive)}});
    if (ticksPerSecond) {
        // A rate returned by FrameRates needs a label here: at() throws for a missing one, which
        // ends the selector with the entry point's failure code.
        static const std::map<int, const char16_t*> kRateLabels = {{24, u"24"}, {25, u"25 (PAL)"}, {30, u"30"},
                                                                   {48, u"48"}, {50, u"50"},       {60, u"60"}};
        std::vector<ListEntry> rates;
        for (const int rate : exportjob::FrameRates(standard, FourK())) {
            // Uses the same division as the stored value, so the host can match the current choice
            // to its entry.
            rates.push_back({TicksCell(FrameDuration(*ticksPerSecond, rate)), kRateLabels.at(rate)});
        }
        rebuildFrom(exportjob::paramid::VideoFps, rates);
    }
    rebuild(exportjob::paramid::VideoCodec, {{IntegerCell(1), u"JPEG2000"}});
    rebuild(exportjob::paramid::AudioCodec, {{IntegerCell(1), label(LabelRow::LabelUncompressed)}});
    rebuild(exportjob::paramid::AudioSampleSize, {{IntegerCell(1), label(LabelRow::Label24Bit)}});
    rebuild(exportjob::paramid::AudioRatePerSecond, {{FloatingCell(48000.0), label(LabelRow::Label48000Hz)}});
    std::vector<ListEntry> channels = {{IntegerCell(host_api::kChannelTypeStereo), label(LabelRow::LabelStereo)},
                                       {IntegerCell(host_api::kChannelType51), u"5.1"}};
    // The same test as in KeepOfferedChoices, which moves a stored 7.1 to stereo when this entry
    // is absent.
    if (exportjob::CarriesSevenOne(standard)) {
        channels.push_back({IntegerCell(host_api::kChannelType71), u"7.1"});
    }
    rebuildFrom(exportjob::paramid::AudioNumChannels, channels);

    rebuild(exportjob::paramid::Standard, {{IntegerCell(kStandardInterop), label(LabelRow::LabelInterop)},
                                           {IntegerCell(kStandardSmpte), label(LabelRow::LabelSmpte)}});
    rebuild(exportjob::paramid::Resolution, {{IntegerCell(kResolution2k), u"2K"}, {IntegerCell(kResolution4k), u"4K"}});
    // Built once and kept for the life of the plug-in, because the list entries borrow pointers
    // into these strings. The names are converted as they need UTF-16 labels, and the vector is
    // const, so the pointers stay valid.
    static const std::vector<std::u16string> kKindLabels = [] {
        std::vector<std::u16string> labels;
        for (const std::string_view name : exportjob::ContentKindNames()) {
            labels.push_back(Utf16FromAscii(name));
        }
        return labels;
    }();
    std::vector<ListEntry> kinds;
    for (std::size_t kind = 0; kind < kKindLabels.size(); ++kind) {
        // The position becomes the stored value, counted from 0: the third name is stored as 2.
        kinds.push_back({IntegerCell(static_cast<std::int32_t>(kind)), kKindLabels[kind].c_str()});
    }
    rebuildFrom(exportjob::paramid::ContentKind, kinds);
    rebuild(exportjob::paramid::NamingConvention,
            {{IntegerCell(0), label(LabelRow::LabelOff)}, {IntegerCell(1), label(LabelRow::LabelOn)}});
    // Only SMPTE packages are encrypted.
    std::vector<ListEntry> encrypt = {{IntegerCell(kEncryptOff), label(LabelRow::LabelOff)}};
    if (standard == base::Standard::Smpte) {
        encrypt.push_back({IntegerCell(kEncryptOn), label(LabelRow::LabelOn)});
    }
    rebuildFrom(exportjob::paramid::Encrypt, encrypt);
}

}  // namespace vantrel::plugin
