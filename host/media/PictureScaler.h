// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/SampleDepth.h"
#include "host/media/AspectRatio.h"
#include "host/media/FfmpegPointers.h"

namespace vantrel::hosting::media {

/// Where a picture lies inside a frame, in the frame's pixels.
struct PictureRect {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const PictureRect&) const = default;
};

/// A blue-green-red-alpha image in memory, 8 or 16 bits a sample: `topRow` is the picture's top row,
/// `stride` the byte step to the row below it (negative for an image stored bottom-up).
struct BgraImage {
    std::uint8_t* topRow;
    std::ptrdiff_t stride;
    int width;
    int height;
    SampleDepth depth = SampleDepth::Eight;
};

/// Sixteen for pictures (an AVPixelFormat) of more than 8 bits in any component, Eight otherwise.
SampleDepth DepthOf(int pixelFormat);

/// The largest rectangle, centred, in which a source picture fits a frame with its shape kept.
/// Both aspects are of one pixel; 0 in a ratio counts as square pixels. Sizes are rounded to even
/// numbers (FFmpeg's scaler is far slower for odd widths) and never exceed the frame.
PictureRect FitPicture(int sourceWidth, int sourceHeight, AspectRatio sourceAspect, int frameWidth, int frameHeight,
                       AspectRatio frameAspect);

/// Draws decoded pictures into BGRA frames: scaled to fit with their shape kept (a Lanczos filter)
/// and converted to RGB with the colour matrix and range the picture states, opaque black around
/// them. A picture's own alpha is kept, for the host to composite. Reuses its scalers and buffers
/// while sizes and formats stay the same.
///
/// Scaling changes the size alone, so that a patch has the same colour whether the picture is
/// scaled or not. An RGB picture is made planar at its own size and each of its R, G, B and A
/// planes scaled by itself, as a grey picture: FFmpeg's scaler, asked to scale RGB, takes it
/// through YUV (with subsampled chroma for packed RGB) and back. A YUV or grey picture is scaled
/// in its own space on the way to RGB, converted once. The planar RGB is then interleaved: FFmpeg's
/// path to packed BGRA interpolates chroma coarsely (dark greys lose two levels of green).
/// A 16-bit frame takes the same path through FFmpeg's 16-bit planar formats, so that nothing on
/// the way holds fewer bits than the picture, with what FFmpeg does not widen exactly done apart
/// (SixteenBitRgb.h): white is 65535 whatever the picture's depth.
class PictureScaler {
public:
    /// Draws `picture`, whose pixels have the aspect `sourceAspect`, into the whole of `frame`,
    /// whose pixels have the aspect `frameAspect`. Every pixel of `frame` is written.
    void Draw(const AVFrame& picture, AspectRatio sourceAspect, const BgraImage& frame, AspectRatio frameAspect);

private:
    /// G, B, R and (with alpha) A planes and their strides in bytes.
    struct Planes {
        const std::uint8_t* data[4];
        int stride[4];
    };

    Planes ToPlanarRgb(const AVFrame& picture, int width, int height, SampleDepth depth);
    /// The scaler from the picture to planar RGB of `depth` at width x height, made anew when they change.
    SwsContext& Converter(const AVFrame& picture, int width, int height, SampleDepth depth);
    Planes Scale(const Planes& source, int sourceWidth, int sourceHeight, int width, int height, SampleDepth depth);
    void PaintBars(const BgraImage& frame, const PictureRect& rect);

    SwsContextPtr _converter;           // the picture to planar RGB
    std::vector<std::uint8_t> _rgb;     // what it writes
    SwsContextPtr _scaler;              // one plane to the fitted size
    std::vector<std::uint8_t> _scaled;  // the scaled planes
    std::vector<std::uint8_t> _blackRow;
    bool _alpha = false;
    int _sourceWidth = 0;
    int _sourceHeight = 0;
    int _sourceFormat = -1;
    int _colourSpace = -1;
    int _colourRange = -1;
    int _convertedWidth = 0;
    int _convertedHeight = 0;
    SampleDepth _convertedDepth = SampleDepth::Eight;
    int _scaledFromWidth = 0;
    int _scaledFromHeight = 0;
    int _width = 0;
    int _height = 0;
    SampleDepth _scaledDepth = SampleDepth::Eight;
    SampleDepth _blackDepth = SampleDepth::Eight;
};

}  // namespace vantrel::hosting::media
