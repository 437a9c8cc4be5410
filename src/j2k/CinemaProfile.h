#pragma once
#include <cstdint>
#include <vector>

namespace vantrel::j2k {

/// The fixed choices of the digital-cinema codestream this encoder writes (ISO/IEC 15444-1 with the 2K and 4K
/// cinema profiles, as SMPTE RDD 52 narrows them): three 12-bit unsigned components, one tile at origin 0, the 9/7
/// irreversible wavelet, 32 x 32 code-blocks, precincts of 2^7 at resolution 0 and 2^8 above it, one quality layer,
/// CPRL order. The two profiles differ in the decomposition levels (2K five, 4K six), the guard bits (2K one, 4K
/// two) and the tile-parts: 2K one per component, 4K two per component, the first holding the 2K picture inside,
/// with a progression order change (POC) that puts every component's 2K picture before the highest resolution.
namespace profile {

inline constexpr int kComponents = 3;
inline constexpr int kPrecision = 12;
inline constexpr int kMaxLevels = 6;
inline constexpr int kMaxResolutions = kMaxLevels + 1;
inline constexpr int kMaxBands = 3 * kMaxLevels + 1;
inline constexpr int kMaxTileParts = 2 * kComponents;

constexpr int Levels(bool fourK) { return fourK ? 6 : 5; }
constexpr int Resolutions(bool fourK) { return Levels(fourK) + 1; }
constexpr int Bands(bool fourK) { return 3 * Levels(fourK) + 1; }
constexpr int GuardBits(bool fourK) { return fourK ? 2 : 1; }
constexpr int TilePartsPerComponent(bool fourK) { return fourK ? 2 : 1; }
/// The least side the levels can decompose: two samples at the coarsest level.
constexpr int MinSide(bool fourK) { return 1 << Levels(fourK); }

inline constexpr int kBlockExponent = 5;
inline constexpr int kBlockSize = 1 << kBlockExponent;
/// Precinct exponent (PPx = PPy) of resolution 0 and of every higher resolution.
inline constexpr int kLowestPrecinctExponent = 7;
inline constexpr int kPrecinctExponent = 8;
/// In subband coordinates every precinct spans 128 x 128: 2^7 at resolution 0, 2^(8-1) above it.
inline constexpr int kPrecinctBandSize = 128;
inline constexpr int kBlocksPerPrecinctSide = kPrecinctBandSize / kBlockSize;

inline constexpr int kMaxWidth2K = 2048;
inline constexpr int kMaxHeight2K = 1080;
inline constexpr int kMaxWidth4K = 4096;
inline constexpr int kMaxHeight4K = 2160;

/// Byte limits of the profile at 24 frames per second (250 and 200 Mbit/s): the whole codestream, and each
/// component (4K: also its part up to the 2K resolution). At higher rates each frame has its share of the rates.
inline constexpr std::int64_t kMaxCodestreamBytes = 1302083;
inline constexpr std::int64_t kMaxComponentBytes = 1041666;

/// True when the picture needs the 4K profile (Rsiz 4): wider than 2048 or taller than 1080.
constexpr bool IsFourK(int width, int height) { return width > kMaxWidth2K || height > kMaxHeight2K; }

/// True for the quality indices of the step ladder: 45, 48, ... 66.
constexpr bool IsQuality(int quality) { return quality >= 45 && quality <= 66 && quality % 3 == 0; }

/// The ladder's step sizes for a quality index, Bands(fourK) of them (2K sixteen, 4K nineteen), as fractions of each
/// subband's nominal range, in QCD order: LL of the coarsest level, then HL, LH, HH of each level from the coarsest
/// to the finest. The 4K ladder has one coarser level in front of the 2K ladder. Raises std::invalid_argument for a
/// quality that is not one of the eight.
std::vector<double> LadderSteps(int quality, bool fourK);

}  // namespace profile
}  // namespace vantrel::j2k
