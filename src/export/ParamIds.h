#pragma once

/// Identifiers of the export parameters and their groups, as the host stores them. The YMOX ones are
/// the host's own; the others are ours.
namespace vantrel::exportjob::paramid {

inline constexpr const char* TopParamGroup = "YMOXTopParamGroup";
inline constexpr const char* VideoTabGroup = "YMOXVideoTabGroup";
inline constexpr const char* BasicVideoGroup = "YMOXBasicVideoGroup";
inline constexpr const char* VideoCodecGroup = "YMOXVideoCodecGroup";
inline constexpr const char* AudioTabGroup = "YMOXAudioTabGroup";
inline constexpr const char* BasicAudioGroup = "YMOXBasicAudioGroup";

inline constexpr const char* VideoCodec = "VideoCodec";
inline constexpr const char* Container = "Container";
inline constexpr const char* VideoWidth = "YMOXVideoWidth";
inline constexpr const char* VideoHeight = "YMOXVideoHeight";
inline constexpr const char* VideoFps = "YMOXVideoFPS";
inline constexpr const char* VideoFieldType = "YMOXVideoFieldType";
inline constexpr const char* VideoAspect = "YMOXVideoAspect";
inline constexpr const char* FakedPar = "Faked_PAR";
inline constexpr const char* PlayerButton = "PlayerButton";
inline constexpr const char* VideoTargetBitrate = "YMOXVideoTargetBitrate";
inline constexpr const char* AudioCodec = "AudioCodec";
inline constexpr const char* AudioRatePerSecond = "YMOXAudioRatePerSecond";
inline constexpr const char* AudioNumChannels = "YMOXAudioNumChannels";
inline constexpr const char* AudioSampleSize = "AudioSampleSize";

// Subtitles: text settings whose private data holds the text in UTF-8 (the host's parameters have
// no text type); no private data is empty text, and no subtitle file gives a package without them.
inline constexpr const char* SubtitleGroup = "SubtitleGroup";
/// The subtitle file the plug-in reads (SubRip, WebVTT, SSA/ASS, or a Matroska or MP4 file).
inline constexpr const char* SubtitleFile = "SubtitleFile";
/// RFC 5646 language tag of the subtitles, e.g. "fr" or "pt-BR".
inline constexpr const char* SubtitleLanguage = "SubtitleLanguage";
/// The charset of a legacy 8-bit subtitle file (an iconv name: "cp1252", "ISO-8859-2"); empty for UTF-8.
inline constexpr const char* SubtitleCharset = "SubtitleCharset";
/// A TrueType or OpenType font for the subtitles; empty for the default found through fontconfig.
inline constexpr const char* SubtitleFont = "SubtitleFont";

}  // namespace vantrel::exportjob::paramid
