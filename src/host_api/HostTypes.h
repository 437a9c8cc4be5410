#pragma once
#include <cstdint>

namespace vantrel::host_api {

using ExporterId = std::uint32_t;
using HostTime = std::int64_t;  // host ticks
using RendererId = std::uint32_t;
using PixelBufferHandle = void*;  // opaque pixel buffer of the pixel-buffer suite

/// Pixel formats, as four-character codes.
inline constexpr std::uint32_t kPixelFormatBgra8 = 0x62675241;    // requested format
inline constexpr std::uint32_t kPixelFormatConform = 0x61726762;  // conform format: B, G, R, A bytes
/// Our addition, not one of the host's codes ('vb16'): B, G, R, A as unsigned 16-bit samples in the machine's
/// byte order, 0 to 65535, 8 bytes per pixel. Requested and reported under the same code; a host that does
/// not know it renders the conform format instead.
inline constexpr std::uint32_t kPixelFormatBgra16 = 0x76623136;

inline constexpr std::int32_t kRenderQualityHigh = 4;
inline constexpr std::int32_t kFieldTypeProgressive = 0;
inline constexpr std::int32_t kAudioSampleTypeFloat32 = 6;

/// Channel-type codes: the host's own, and ours for 7.1 DS (eight channels: L, R, C, LFE, Lss, Rss, Lrs, Rrs),
/// which the host's numbering does not have; chosen far from the host's small codes.
inline constexpr std::int32_t kChannelTypeMono = 1;
inline constexpr std::int32_t kChannelTypeStereo = 2;
inline constexpr std::int32_t kChannelType51 = 3;
inline constexpr std::int32_t kChannelType71 = 71;

/// Keys of the export information suite.
enum class SourceInfoKey : std::int32_t {
    VideoWidth = 0,
    VideoHeight = 1,
    VideoFieldType = 2,
    PixelAspect = 3,  // pair: numerator, denominator
    AudioChannelType = 4,
};

/// Keys of the application information suite.
enum class AppInfoKey : std::int32_t {
    Language = 0,  // 8-bit text with a terminating zero
};

}  // namespace vantrel::host_api
