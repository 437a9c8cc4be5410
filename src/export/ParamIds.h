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

}  // namespace vantrel::exportjob::paramid
