// SPDX-License-Identifier: MIT
#include "host/media/PictureScaler.h"

#include <algorithm>
#include <cstring>

#include "host/media/MediaError.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace vantrel::hosting::media {
namespace {

constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
constexpr int kScaleFlags = SWS_LANCZOS;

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

void PaintBlack(std::uint8_t* row, const std::vector<std::uint8_t>& blackRow, int pixels) {
    std::memcpy(row, blackRow.data(), static_cast<std::size_t>(pixels) * 4);
}

}  // namespace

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

PictureScaler::Planes PictureScaler::ToPlanarRgb(const AVFrame& picture, int width, int height) {
    if (picture.format == AV_PIX_FMT_GBRP || picture.format == AV_PIX_FMT_GBRAP) {
        _alpha = picture.format == AV_PIX_FMT_GBRAP;
        return {{picture.data[0], picture.data[1], picture.data[2], _alpha ? picture.data[3] : nullptr},
                {picture.linesize[0], picture.linesize[1], picture.linesize[2], _alpha ? picture.linesize[3] : 0}};
    }
    const int colourSpace = ColourSpace(picture);
    const int colourRange = FullRange(picture) ? 1 : 0;
    if (!_converter || picture.width != _sourceWidth || picture.height != _sourceHeight ||
        picture.format != _sourceFormat || colourSpace != _colourSpace || colourRange != _colourRange ||
        width != _convertedWidth || height != _convertedHeight) {
        const auto format = static_cast<AVPixelFormat>(picture.format);
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
        _alpha = descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
        _converter.reset(sws_getContext(picture.width, picture.height, format, width, height,
                                        _alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP, kScaleFlags, nullptr, nullptr,
                                        nullptr));
        if (!_converter) {
            const char* name = av_get_pix_fmt_name(format);
            throw MediaError(std::string("cannot convert pictures of the format ") + (name ? name : "unknown") +
                             " from " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                             " to RGB at " + std::to_string(width) + "x" + std::to_string(height));
        }
        // RGB goes through YUV only where FFmpeg has no direct path; the same matrix both ways
        // then brings it back as it was.
        sws_setColorspaceDetails(_converter.get(), sws_getCoefficients(colourSpace), colourRange,
                                 sws_getCoefficients(colourSpace), 1, 0, 1 << 16, 1 << 16);
        _sourceWidth = picture.width;
        _sourceHeight = picture.height;
        _sourceFormat = picture.format;
        _colourSpace = colourSpace;
        _colourRange = colourRange;
        _convertedWidth = width;
        _convertedHeight = height;
        _rgb.resize(static_cast<std::size_t>(width) * height * (_alpha ? 4 : 3));
    }
    const std::size_t planeSize = static_cast<std::size_t>(width) * height;
    std::uint8_t* const planes[4] = {_rgb.data(), _rgb.data() + planeSize, _rgb.data() + 2 * planeSize,
                                     _alpha ? _rgb.data() + 3 * planeSize : nullptr};
    const int strides[4] = {width, width, width, _alpha ? width : 0};
    sws_scale(_converter.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
    return {{planes[0], planes[1], planes[2], planes[3]}, {strides[0], strides[1], strides[2], strides[3]}};
}

PictureScaler::Planes PictureScaler::Scale(const Planes& source, int sourceWidth, int sourceHeight, int width,
                                           int height) {
    if (width == sourceWidth && height == sourceHeight) {
        return source;
    }
    if (!_scaler || sourceWidth != _scaledFromWidth || sourceHeight != _scaledFromHeight || width != _width ||
        height != _height) {
        _scaler.reset(sws_getContext(sourceWidth, sourceHeight, AV_PIX_FMT_GRAY8, width, height, AV_PIX_FMT_GRAY8,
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
    }
    const int planeCount = _alpha ? 4 : 3;
    const std::size_t planeSize = static_cast<std::size_t>(width) * height;
    _scaled.resize(planeSize * planeCount);
    Planes scaled{{nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0}};
    for (int plane = 0; plane < planeCount; ++plane) {
        const std::uint8_t* const from[4] = {source.data[plane], nullptr, nullptr, nullptr};
        const int fromStride[4] = {source.stride[plane], 0, 0, 0};
        std::uint8_t* const to[4] = {_scaled.data() + plane * planeSize, nullptr, nullptr, nullptr};
        const int toStride[4] = {width, 0, 0, 0};
        sws_scale(_scaler.get(), from, fromStride, 0, sourceHeight, to, toStride);
        scaled.data[plane] = to[0];
        scaled.stride[plane] = width;
    }
    return scaled;
}

void PictureScaler::PaintBars(const BgraImage& frame, const PictureRect& rect) {
    if (_blackRow.size() < static_cast<std::size_t>(frame.width) * 4) {
        _blackRow.resize(static_cast<std::size_t>(frame.width) * 4);
        for (std::size_t i = 0; i < _blackRow.size(); i += 4) {
            std::memcpy(&_blackRow[i], kBlack, 4);
        }
    }
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.topRow + y * frame.stride;
        if (y < rect.y || y >= rect.y + rect.height) {
            PaintBlack(row, _blackRow, frame.width);
        } else {
            PaintBlack(row, _blackRow, rect.x);
            PaintBlack(row + (rect.x + rect.width) * 4, _blackRow, frame.width - rect.x - rect.width);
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
    const Planes planes = Scale(ToPlanarRgb(picture, width, height), width, height, rect.width, rect.height);
    PaintBars(frame, rect);
    for (int y = 0; y < rect.height; ++y) {
        const std::uint8_t* green = planes.data[0] + static_cast<std::ptrdiff_t>(y) * planes.stride[0];
        const std::uint8_t* blue = planes.data[1] + static_cast<std::ptrdiff_t>(y) * planes.stride[1];
        const std::uint8_t* red = planes.data[2] + static_cast<std::ptrdiff_t>(y) * planes.stride[2];
        const std::uint8_t* alpha =
            _alpha ? planes.data[3] + static_cast<std::ptrdiff_t>(y) * planes.stride[3] : nullptr;
        std::uint8_t* pixel = frame.topRow + (rect.y + y) * frame.stride + rect.x * 4;
        for (int x = 0; x < rect.width; ++x, pixel += 4) {
            pixel[0] = blue[x];
            pixel[1] = green[x];
            pixel[2] = red[x];
            pixel[3] = alpha ? alpha[x] : 255;
        }
    }
}

}  // namespace vantrel::hosting::media
