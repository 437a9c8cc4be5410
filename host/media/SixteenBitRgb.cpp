// SPDX-License-Identifier: MIT
#include "host/media/SixteenBitRgb.h"

#include <algorithm>
#include <cstddef>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace vantrel::hosting::media {
namespace {

const AVPixFmtDescriptor* Descriptor(int pixelFormat) {
    return av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
}

// 65536 - 2^(16 - bits): where shifting puts the largest value of `bits` bits.
std::uint32_t ShiftedFullScale(int bits) { return 65536u - (1u << (16 - bits)); }

}  // namespace

bool WidensPlanarRgb(int pixelFormat) {
    const AVPixFmtDescriptor* descriptor = Descriptor(pixelFormat);
    constexpr std::uint64_t kRequired = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PLANAR;
    if (descriptor == nullptr || (descriptor->flags & kRequired) != kRequired ||
        (descriptor->flags & (AV_PIX_FMT_FLAG_FLOAT | AV_PIX_FMT_FLAG_BITSTREAM)) != 0 ||
        descriptor->nb_components < 3) {
        return false;
    }
    for (int c = 0; c < descriptor->nb_components; ++c) {
        const AVComponentDescriptor& component = descriptor->comp[c];
        if (component.depth < 9 || component.depth > 15 || component.step != 2 || component.shift != 0 ||
            component.offset != 0 || component.depth != descriptor->comp[0].depth) {
            return false;
        }
    }
    return true;
}

void WidenPlanarRgb(const AVFrame& picture, std::uint8_t* const planes[4], int stride) {
    const AVPixFmtDescriptor& descriptor = *Descriptor(picture.format);
    const int bits = descriptor.comp[0].depth;
    const std::uint32_t largest = (1u << bits) - 1;
    std::vector<std::uint16_t> widened(largest + 1);
    for (std::uint32_t v = 0; v <= largest; ++v) {
        widened[v] = static_cast<std::uint16_t>((v * 65535u + largest / 2) / largest);
    }
    const bool bigEndian = (descriptor.flags & AV_PIX_FMT_FLAG_BE) != 0;
    for (int c = 0; c < descriptor.nb_components; ++c) {
        // Components are R, G, B, A; planes G, B, R, A, as FFmpeg's planar RGB keeps them.
        const int plane = descriptor.comp[c].plane;
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* from = picture.data[plane] + static_cast<std::ptrdiff_t>(y) * picture.linesize[plane];
            auto* to = reinterpret_cast<std::uint16_t*>(planes[plane] + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t low = from[2 * x + (bigEndian ? 1 : 0)];
                const std::uint32_t high = from[2 * x + (bigEndian ? 0 : 1)];
                to[x] = widened[std::min(largest, high << 8 | low)];
            }
        }
    }
}

int SixteenBitContrast(int pixelFormat, bool fullRange) {
    if (!fullRange) {
        return 65536 * 257 / 256;  // 255 x 256 to 255 x 257
    }
    const int bits = Descriptor(pixelFormat)->comp[0].depth;
    const std::uint32_t fullScale = ShiftedFullScale(std::min(bits, 16));
    return static_cast<int>((65536ull * 65535 + fullScale / 2) / fullScale);
}

void RescaleShiftedAlpha(std::uint8_t* plane, int stride, int width, int height, int sourceBits) {
    const std::uint32_t fullScale = ShiftedFullScale(std::min(sourceBits, 16));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(plane + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<std::uint16_t>(std::min(65535u, (row[x] * 65535u + fullScale / 2) / fullScale));
        }
    }
}

}  // namespace vantrel::hosting::media
