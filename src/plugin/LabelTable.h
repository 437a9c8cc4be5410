#pragma once
#include <cstdint>

namespace vantrel::plugin {

/// Rows of the label table: every text the export dialog shows that changes with the language.
enum class LabelRow : std::int32_t {
    LabelAdditionalTools,
    LabelBasicVideo,
    LabelBasicAudio,
    LabelWidth,
    LabelHeight,
    LabelFrameRate,
    LabelAspect,
    LabelSquarePixels,
    LabelSampleRate,
    LabelChannels,
    LabelStereo,
    LabelVideoCodec,
    LabelAudioCodec,
    LabelUncompressed,
    LabelVideoDimensions,
    LabelFull,
    LabelScope,
    LabelFlat,
    LabelSampleSize,
    Label24Bit,
    LabelFieldOrder,
    LabelProgressive,
    Label48000Hz,
    LabelBitrate,
    LabelTarget,
    LabelMbps,
    LabelWebsite,
    // The settings of what a package is, which came after the original ones.
    LabelPackage,
    LabelStandard,
    LabelInterop,
    LabelSmpte,
    LabelResolution,
    LabelContentKind,
    LabelNamingConvention,
    LabelOff,
    LabelOn,
    LabelAudioLanguage,
    LabelReelMarkers,
    LabelTerritory,
    LabelRating,
    LabelStudio,
    LabelFacility,
    // The subtitle settings, which came after the original ones.
    LabelSubtitles,
    LabelSubtitleFile,
    LabelSubtitleLanguage,
    LabelSubtitleCharset,
    LabelSubtitleFont,
    // Encryption, which came after the original ones: the setting, and what the summary says of it.
    LabelEncrypt,
    LabelEncryptedSummary,
};

/// The language column in use, shared by every instance in the process; 0 (English) until default
/// parameters are built with a host that reports a listed language. Written and read on the host's
/// calling thread only.
extern std::int32_t languageColumn;

/// The column of a host language code: 1 to 15 for "ru_RU" ... "pl_PL", 0 for anything else. A code
/// matches only when its first six bytes are the five letters and the terminating zero, so case
/// matters and a suffixed code ("ru_RU.UTF-8") matches nothing. `code` must be zero-terminated.
std::int32_t LanguageColumnFromCode(const char* code);

/// The localised texts: 49 rows of 16 columns of zero-terminated UTF-16.
class LabelTable {
public:
    static constexpr std::int32_t kRowCount = 49;
    static constexpr std::int32_t kColumnCount = 16;

    /// The text of `row` in the current `languageColumn`.
    static const char16_t* Text(LabelRow row);
    /// The text of `row` in `column` (0 to 15); out-of-range arguments raise std::out_of_range.
    static const char16_t* Text(LabelRow row, std::int32_t column);
};

}  // namespace vantrel::plugin
