#pragma once

/// Identifiers of the export parameters and their groups, as the host stores them. The YMOX ones are
/// the host's own; the others are ours. The settings of what a package is (standard, resolution, the
/// composition's kind, markers, languages, naming and encryption) came after the original ones: a parameter set
/// that lacks them reads as their defaults, which give the Interop package as it always was.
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

inline constexpr const char* PackageGroup = "PackageGroup";
/// Integer: 0 Interop (the default), 1 SMPTE.
inline constexpr const char* Standard = "Standard";
/// Integer: 2 for 2K (the default), 4 for 4K; the hidden width and height are the container's at it.
inline constexpr const char* Resolution = "Resolution";
/// Integer: a packaging::ContentKind, 0 (feature) by default.
inline constexpr const char* ContentKind = "ContentKind";
/// Integer: 0 the title is the output folder's name (the default), 1 it is built by the naming convention.
inline constexpr const char* NamingConvention = "NamingConvention";
/// Integer: 0 clear (the default), 1 encrypted and signed (SMPTE only); where the keys go and who signs is
/// the environment's (PackageEncryption).
inline constexpr const char* Encrypt = "Encrypt";

// Text settings: hidden parameters whose private data holds the text in UTF-8 (the host's parameters have
// no text type); no private data is empty text.
/// RFC 5646 language tag of the sound, e.g. "en".
inline constexpr const char* AudioLanguage = "AudioLanguage";
/// Reel markers as ReelMarkersText writes them: "FFEC=1234,FFMC=1240", frames from the first of the export.
inline constexpr const char* ReelMarkers = "ReelMarkers";
/// The naming convention's fields the other settings do not give.
inline constexpr const char* NamingTerritory = "NamingTerritory";
inline constexpr const char* NamingRating = "NamingRating";
inline constexpr const char* NamingStudio = "NamingStudio";
inline constexpr const char* NamingFacility = "NamingFacility";
/// The text settings, in the order the plug-in adds them.
inline constexpr const char* TextParams[] = {AudioLanguage, ReelMarkers,  NamingTerritory,
                                             NamingRating,  NamingStudio, NamingFacility};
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
/// The subtitle settings, in the dialog's order.
inline constexpr const char* SubtitleParams[] = {SubtitleFile, SubtitleLanguage, SubtitleCharset, SubtitleFont};

}  // namespace vantrel::exportjob::paramid
