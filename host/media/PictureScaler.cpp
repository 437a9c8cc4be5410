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
int EvenSize(double size, int limit)
{
    if (size >= limit - 1.0) {
        return limit;
    }
    return std::max(2, 2 * static_cast<int>(size / 2.0 + 0.5));
}

// The decoder's colour matrix, or the one its size implies when the file does not say.
int ColourSpace(const AVFrame& picture)
{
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

bool FullRange(const AVFrame& picture)
{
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

void PaintBlack(std::uint8_t* row, const std::vector<std::uint8_t>& blackRow, int pixels)
{
    std::memcpy(row, blackRow.data(), static_cast<std::size_t>(pixels) * 4);
}

}  // namespace

PictureRect FitPicture(int sourceWidth, int sourceHeight, AspectRatio sourceAspect, int frameWidth, int frameHeight,
                       AspectRatio frameAspect)
{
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

void PictureScaler::Configure(const AVFrame& picture, int width, int height)
{
    const int colourSpace = ColourSpace(picture);
    const int colourRange = FullRange(picture) ? 1 : 0;
    if (_context && picture.width == _sourceWidth && picture.height == _sourceHeight &&
        picture.format == _sourceFormat && width == _width && height == _height && colourSpace == _colourSpace &&
        colourRange == _colourRange) {
        return;
    }
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    _alpha = descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    _context.reset(sws_getContext(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format), width,
                                  height, _alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP, kScaleFlags, nullptr, nullptr,
                                  nullptr));
    if (!_context) {
        const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(picture.format));
        throw MediaError(std::string("cannot scale pictures of the format ") + (name ? name : "unknown") + " from " +
                         std::to_string(picture.width) + "x" + std::to_string(picture.height) + " to " +
                         std::to_string(width) + "x" + std::to_string(height));
    }
    sws_setColorspaceDetails(_context.get(), sws_getCoefficients(colourSpace), colourRange,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    _sourceWidth = picture.width;
    _sourceHeight = picture.height;
    _sourceFormat = picture.format;
    _colourSpace = colourSpace;
    _colourRange = colourRange;
    _width = width;
    _height = height;
    _planes.resize(static_cast<std::size_t>(width) * height * (_alpha ? 4 : 3));
}

void PictureScaler::Draw(const AVFrame& picture, AspectRatio sourceAspect, const BgraImage& frame,
                         AspectRatio frameAspect)
{
    const PictureRect rect =
        FitPicture(picture.width, picture.height, sourceAspect, frame.width, frame.height, frameAspect);
    Configure(picture, rect.width, rect.height);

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

    const std::size_t planeSize = static_cast<std::size_t>(rect.width) * rect.height;
    std::uint8_t* const planes[4] = {_planes.data(), _planes.data() + planeSize, _planes.data() + 2 * planeSize,
                                     _alpha ? _planes.data() + 3 * planeSize : nullptr};
    const int strides[4] = {rect.width, rect.width, rect.width, _alpha ? rect.width : 0};
    sws_scale(_context.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);

    for (int y = 0; y < rect.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * rect.width;
        const std::uint8_t* green = planes[0] + row;
        const std::uint8_t* blue = planes[1] + row;
        const std::uint8_t* red = planes[2] + row;
        const std::uint8_t* alpha = _alpha ? planes[3] + row : nullptr;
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
