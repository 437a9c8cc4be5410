#pragma once
#include <array>
#include <cstdint>

namespace vantrel::j2k {

/// The fixed choices of the digital-cinema codestream this encoder writes (ISO/IEC 15444-1 with the 2K and 4K
/// cinema profiles): three 12-bit unsigned components, one tile at origin 0, five decomposition levels of the
/// 9/7 irreversible wavelet, 32 x 32 code-blocks, precincts of 2^8 at resolutions 1 to 5 and 2^7 at resolution 0,
/// one quality layer, CPRL order, one guard bit, one tile-part per component.
namespace profile {

inline constexpr int kComponents = 3;
inline constexpr int kPrecision = 12;
inline constexpr int kLevels = 5;
inline constexpr int kResolutions = kLevels + 1;
inline constexpr int kBands = 3 * kLevels + 1;
inline constexpr int kGuardBits = 1;
inline constexpr int kBlockExponent = 5;
inline constexpr int kBlockSize = 1 << kBlockExponent;
/// Precinct exponent (PPx = PPy) of resolution 0 and of every higher resolution.
inline constexpr int kLowestPrecinctExponent = 7;
inline constexpr int kPrecinctExponent = 8;
/// In subband coordinates every precinct spans 128 x 128: 2^7 at resolution 0, 2^(8-1) above it.
inline constexpr int kPrecinctBandSize = 128;
inline constexpr int kBlocksPerPrecinctSide = kPrecinctBandSize / kBlockSize;

inline constexpr int kMinSide = 32;
inline constexpr int kMaxWidth2K = 2048;
inline constexpr int kMaxHeight2K = 1080;
inline constexpr int kMaxWidth4K = 4096;
inline constexpr int kMaxHeight4K = 2160;

/// Byte limits of the profile: the whole codestream, and each component (4K: its part up to the 2K resolution).
inline constexpr std::int64_t kMaxCodestreamBytes = 1302083;
inline constexpr std::int64_t kMaxComponentBytes = 1041666;

/// True when the picture needs the 4K profile (Rsiz 4): wider than 2048 or taller than 1080.
constexpr bool IsFourK(int width, int height) { return width > kMaxWidth2K || height > kMaxHeight2K; }

/// True for the quality indices of the step ladder: 45, 48, ... 66.
constexpr bool IsQuality(int quality) { return quality >= 45 && quality <= 66 && quality % 3 == 0; }

/// The ladder's sixteen step sizes for a quality index, as fractions of each subband's nominal range, in QCD order:
/// LL of the coarsest level, then HL, LH, HH of each level from the coarsest to the finest. The 4K ladder has one
/// coarser level in front of the 2K ladder; with five levels its first sixteen values are the ones used. Raises
/// std::invalid_argument for a quality that is not one of the eight.
std::array<double, kBands> LadderSteps(int quality, bool fourK);

}  // namespace profile
}  // namespace vantrel::j2k
