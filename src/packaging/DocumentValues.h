#pragma once
#include <cstdint>
#include <string>
#include <vector>

// How numbers and digests are written as the text of document elements.
namespace vantrel::packaging {

/// A rate as two decimal integers, numerator first, separated by one space: "24 1".
std::string RateText(std::int64_t numerator, std::int64_t denominator);

/// The screen aspect ratio: ratio × 100 rounded to the nearest integer (halves away from zero),
/// divided by 100, written without exponent as the shortest text that reads back as that double,
/// with no trailing zeros and no point when the fraction is zero. 1998/1080 gives "1.85",
/// 2048/1080 "1.9", 2 "2".
std::string ScreenAspectRatioText(float aspectRatio);

/// The main sound configuration of ST 429-16: the soundfield, "/", and one channel label per
/// channel of the sound track file, "-" for a channel without one. 6 channels give
/// "51/L,R,C,LFE,Ls,Rs", 8 the 7.1 DS "71/L,R,C,LFE,Lss,Rss,Lrs,Rrs"; 2 give "51/L,R" (the digital
/// cinema label set has no stereo soundfield: stereo is the left and right of the 5.1 one). Other
/// counts take the first labels of the 5.1 soundfield (up to 6 channels) or the 7.1 DS one, and "-"
/// beyond its last.
std::string MainSoundConfigurationText(std::int32_t channelCount);

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Text(const std::vector<std::uint8_t>& bytes);

}  // namespace vantrel::packaging
