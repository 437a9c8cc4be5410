// SPDX-License-Identifier: MIT
#include "host/media/PictureScaler.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/media/MediaError.h"
#include "host/media/SixteenBitRgb.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace vantrel::hosting::media {
namespace {

constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
constexpr std::uint16_t kBlack16[4] = {0, 0, 0, 65535};
constexpr int kScaleFlags = SWS_LANCZOS;

bool Deep(SampleDepth depth) { return depth == SampleDepth::Sixteen; }
std::size_t BytesPerSample(SampleDepth depth) { return Deep(depth) ? 2 : 1; }

// FFmpeg's planar RGB and grey formats of a depth, in the machine's byte order.
AVPixelFormat PlanarRgbFormat(SampleDepth depth, bool alpha) {
    if (Deep(depth)) {
        return alpha ? AV_PIX_FMT_GBRAP16 : AV_PIX_FMT_GBRP16;
    }
    return alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
}

AVPixelFormat GreyFormat(SampleDepth depth) { return Deep(depth) ? AV_PIX_FMT_GRAY16 : AV_PIX_FMT_GRAY8; }

AspectRatio Square(AspectRatio ratio) { return ratio.num > 0 && ratio.den > 0 ? ratio : AspectRatio{1, 1}; }

// The nearest even number of pixels, at least 2, at most `limit` (which may itself be odd).
int EvenSize(double size, int limit) {
    if (size >= limit - 1.0) {
        return limit;
    }
    return std::max(2, 2 * static_cast<int>(size / 2.0 + 0.5));
}

// Pictures of red, green and blue samples, or of palette entries.
bool IsRgb(const AVFrame& picture) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    return descriptor && (descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL));
}

// The decoder's colour matrix, or the one its size implies when the file does not say. RGB and
// grey have none of their own: FFmpeg's default then serves both ways.
int ColourSpace(const AVFrame& picture) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (IsRgb(picture) || (descriptor && descriptor->nb_components <= 2)) {
        return SWS_CS_DEFAULT;
    }
    switch (picture.colorspace) {
        case AVCOL_SPC_BT709:
        case AVCOL_SPC_FCC:
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
        case AVCOL_SPC_SMPTE240M:
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return picture.colorspace;
        default:
            return picture.height >= 720 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    }
}

bool FullRange(const AVFrame& picture) {
    switch (picture.format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ444P:
            return true;
        default:
            break;
    }
    // RGB and grey pictures are full range unless they say otherwise; YUV is limited unless it does.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    const bool rgbOrGrey = descriptor && ((descriptor->flags & AV_PIX_FMT_FLAG_RGB) || descriptor->nb_components <= 2);
    return rgbOrGrey ? picture.color_range != AVCOL_RANGE_MPEG : picture.color_range == AVCOL_RANGE_JPEG;
}

void PaintBlack(std::uint8_t* row, const std::vector<std::uint8_t>& blackRow, std::size_t bytes) {
    std::memcpy(row, blackRow.data(), bytes);
}

// Writes planes of G, B, R and (where data[3] is not null) A samples into the frame's rectangle as
// B, G, R, A pixels, opaque where there is no alpha.
template <typename Sample>
void Interleave(const std::uint8_t* const data[4], const int stride[4], const BgraImage& frame,
                const PictureRect& rect) {
    constexpr Sample kOpaque = std::numeric_limits<Sample>::max();
    for (int y = 0; y < rect.height; ++y) {
        const auto row = [y, data, stride](int plane) {
            return reinterpret_cast<const Sample*>(data[plane] + static_cast<std::ptrdiff_t>(y) * stride[plane]);
        };
        const Sample* green = row(0);
        const Sample* blue = row(1);
        const Sample* red = row(2);
        const Sample* alpha = data[3] != nullptr ? row(3) : nullptr;
        Sample* pixel = reinterpret_cast<Sample*>(frame.topRow + (rect.y + y) * frame.stride) + rect.x * 4;
        for (int x = 0; x < rect.width; ++x, pixel += 4) {
            pixel[0] = blue[x];
            pixel[1] = green[x];
            pixel[2] = red[x];
            pixel[3] = alpha ? alpha[x] : kOpaque;
        }
    }
}

}  // namespace

SampleDepth DepthOf(int pixelFormat) {
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    if (descriptor != nullptr) {
        for (int c = 0; c < descriptor->nb_components; ++c) {
            if (descriptor->comp[c].depth > 8) {
                return SampleDepth::Sixteen;
            }
        }
    }
    return SampleDepth::Eight;
}

PictureRect FitPicture(int sourceWidth, int sourceHeight, AspectRatio sourceAspect, int frameWidth, int frameHeight,
                       AspectRatio frameAspect) {
    sourceAspect = Square(sourceAspect);
    frameAspect = Square(frameAspect);
    // Shapes as displayed, compared without rounding: source w·sar / h against frame w·par / h.
    const double sourceShape = double(sourceWidth) * sourceAspect.num / (double(sourceHeight) * sourceAspect.den);
    const double frameShape = double(frameWidth) * frameAspect.num / (double(frameHeight) * frameAspect.den);
    PictureRect rect{0, 0, frameWidth, frameHeight};
    if (sourceShape > frameShape) {
        rect.height = EvenSize(frameHeight * frameShape / sourceShape, frameHeight);
    } else {
        rect.width = EvenSize(frameWidth * sourceShape / frameShape, frameWidth);
    }
    rect.x = (frameWidth - rect.width) / 2;
    rect.y = (frameHeight - rect.height) / 2;
    return rect;
}

PictureScaler::Planes PictureScaler::ToPlanarRgb(const AVFrame& picture, int width, int height, SampleDepth depth) {
    if (picture.format == PlanarRgbFormat(depth, false) || picture.format == PlanarRgbFormat(depth, true)) {
        _alpha = picture.format == PlanarRgbFormat(depth, true);
        return {{picture.data[0], picture.data[1], picture.data[2], _alpha ? picture.data[3] : nullptr},
                {picture.linesize[0], picture.linesize[1], picture.linesize[2], _alpha ? picture.linesize[3] : 0}};
    }
    const auto format = static_cast<AVPixelFormat>(picture.format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    _alpha = descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    _rgb.resize(static_cast<std::size_t>(width) * height * (_alpha ? 4 : 3) * BytesPerSample(depth));
    const std::size_t planeSize = static_cast<std::size_t>(width) * height * BytesPerSample(depth);
    std::uint8_t* const planes[4] = {_rgb.data(), _rgb.data() + planeSize, _rgb.data() + 2 * planeSize,
                                     _alpha ? _rgb.data() + 3 * planeSize : nullptr};
    const int stride = width * static_cast<int>(BytesPerSample(depth));
    const int strides[4] = {stride, stride, stride, _alpha ? stride : 0};
    if (Deep(depth) && WidensPlanarRgb(format)) {
        WidenPlanarRgb(picture, planes, stride);
    } else {
        sws_scale(&Converter(picture, width, height, depth), picture.data, picture.linesize, 0, picture.height, planes,
                  strides);
        if (Deep(depth) && _alpha && !IsRgb(picture)) {
            RescaleShiftedAlpha(planes[3], stride, width, height, descriptor->comp[3].depth);
        }
    }
    return {{planes[0], planes[1], planes[2], planes[3]}, {strides[0], strides[1], strides[2], strides[3]}};
}

SwsContext& PictureScaler::Converter(const AVFrame& picture, int width, int height, SampleDepth depth) {
    const int colourSpace = ColourSpace(picture);
    const int colourRange = FullRange(picture) ? 1 : 0;
    if (!_converter || picture.width != _sourceWidth || picture.height != _sourceHeight ||
        picture.format != _sourceFormat || colourSpace != _colourSpace || colourRange != _colourRange ||
        width != _convertedWidth || height != _convertedHeight || depth != _convertedDepth) {
        const auto format = static_cast<AVPixelFormat>(picture.format);
        _converter.reset(sws_getContext(picture.width, picture.height, format, width, height,
                                        PlanarRgbFormat(depth, _alpha), kScaleFlags, nullptr, nullptr, nullptr));
        if (!_converter) {
            const char* name = av_get_pix_fmt_name(format);
            throw MediaError(std::string("cannot convert pictures of the format ") + (name ? name : "unknown") +
                             " from " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                             " to RGB at " + std::to_string(width) + "x" + std::to_string(height));
        }
        // RGB goes through YUV only where FFmpeg has no direct path; the same matrix both ways
        // then brings it back as it was.
        const int contrast =
            Deep(depth) && !IsRgb(picture) ? SixteenBitContrast(picture.format, colourRange != 0) : 1 << 16;
        sws_setColorspaceDetails(_converter.get(), sws_getCoefficients(colourSpace), colourRange,
                                 sws_getCoefficients(colourSpace), 1, 0, contrast, 1 << 16);
        _sourceWidth = picture.width;
        _sourceHeight = picture.height;
        _sourceFormat = picture.format;
        _colourSpace = colourSpace;
        _colourRange = colourRange;
        _convertedWidth = width;
        _convertedHeight = height;
        _convertedDepth = depth;
    }
    return *_converter;
}

PictureScaler::Planes PictureScaler::Scale(const Planes& source, int sourceWidth, int sourceHeight, int width,
                                           int height, SampleDepth depth) {
    if (width == sourceWidth && height == sourceHeight) {
        return source;
    }
    if (!_scaler || sourceWidth != _scaledFromWidth || sourceHeight != _scaledFromHeight || width != _width ||
        height != _height || depth != _scaledDepth) {
        _scaler.reset(sws_getContext(sourceWidth, sourceHeight, GreyFormat(depth), width, height, GreyFormat(depth),
                                     kScaleFlags, nullptr, nullptr, nullptr));
        if (!_scaler) {
            throw MediaError("cannot scale pictures from " + std::to_string(sourceWidth) + "x" +
                             std::to_string(sourceHeight) + " to " + std::to_string(width) + "x" +
                             std::to_string(height));
        }
        _scaledFromWidth = sourceWidth;
        _scaledFromHeight = sourceHeight;
        _width = width;
        _height = height;
        _scaledDepth = depth;
    }
    const int planeCount = _alpha ? 4 : 3;
    const std::size_t planeSize = static_cast<std::size_t>(width) * height * BytesPerSample(depth);
    const int stride = width * static_cast<int>(BytesPerSample(depth));
    _scaled.resize(planeSize * planeCount);
    Planes scaled{{nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0}};
    for (int plane = 0; plane < planeCount; ++plane) {
        const std::uint8_t* const from[4] = {source.data[plane], nullptr, nullptr, nullptr};
        const int fromStride[4] = {source.stride[plane], 0, 0, 0};
        std::uint8_t* const to[4] = {_scaled.data() + plane * planeSize, nullptr, nullptr, nullptr};
        const int toStride[4] = {stride, 0, 0, 0};
        sws_scale(_scaler.get(), from, fromStride, 0, sourceHeight, to, toStride);
        scaled.data[plane] = to[0];
        scaled.stride[plane] = stride;
    }
    return scaled;
}

void PictureScaler::PaintBars(const BgraImage& frame, const PictureRect& rect) {
    const std::size_t pixelBytes = 4 * BytesPerSample(frame.depth);
    if (_blackRow.size() < static_cast<std::size_t>(frame.width) * pixelBytes || frame.depth != _blackDepth) {
        _blackRow.resize(static_cast<std::size_t>(frame.width) * pixelBytes);
        const void* black = Deep(frame.depth) ? static_cast<const void*>(kBlack16) : kBlack;
        for (std::size_t i = 0; i < _blackRow.size(); i += pixelBytes) {
            std::memcpy(&_blackRow[i], black, pixelBytes);
        }
        _blackDepth = frame.depth;
    }
    const auto bytes = [pixelBytes](int pixels) { return static_cast<std::size_t>(pixels) * pixelBytes; };
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.topRow + y * frame.stride;
        if (y < rect.y || y >= rect.y + rect.height) {
            PaintBlack(row, _blackRow, bytes(frame.width));
        } else {
            PaintBlack(row, _blackRow, bytes(rect.x));
            PaintBlack(row + bytes(rect.x + rect.width), _blackRow, bytes(frame.width - rect.x - rect.width));
        }
    }
}

void PictureScaler::Draw(const AVFrame& picture, AspectRatio sourceAspect, const BgraImage& frame,
                         AspectRatio frameAspect) {
    const PictureRect rect =
        FitPicture(picture.width, picture.height, sourceAspect, frame.width, frame.height, frameAspect);
    // RGB is made planar at its own size and scaled plane by plane; anything else is scaled in its
    // own space on the way to RGB, converted once.
    const bool rgb = IsRgb(picture);
    const int width = rgb ? picture.width : rect.width;
    const int height = rgb ? picture.height : rect.height;
    const Planes planes =
        Scale(ToPlanarRgb(picture, width, height, frame.depth), width, height, rect.width, rect.height, frame.depth);
    PaintBars(frame, rect);
    if (Deep(frame.depth)) {
        Interleave<std::uint16_t>(planes.data, planes.stride, frame, rect);
    } else {
        Interleave<std::uint8_t>(planes.data, planes.stride, frame, rect);
    }
}

}  // namespace vantrel::hosting::media
