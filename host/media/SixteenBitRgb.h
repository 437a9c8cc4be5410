// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

struct AVFrame;

namespace vantrel::hosting::media {

// What FFmpeg's scaler (of Debian 12) does not do exactly on the way to 16-bit RGB, done here: it
// widens n-bit samples by shifting them left, so that full scale comes out as 65536 - 2^(16 - n),
// and it writes white from limited-range YUV as 255 x 256. Both fall short of 65535 by up to 0.4 %,
// a visible step in X'Y'Z' near white.

/// Whether WidenPlanarRgb takes pictures of `pixelFormat`: planar RGB, with or without alpha, of 9
/// to 15 bits a sample, in either byte order.
bool WidensPlanarRgb(int pixelFormat);

/// Writes each sample v of such a picture as v x 65535 / (2^n - 1), rounded, in the machine's byte
/// order: planes[0..3] receive its G, B, R and A planes (A only when it has one), each of
/// picture.width samples a row, rows `stride` bytes apart.
void WidenPlanarRgb(const AVFrame& picture, std::uint8_t* const planes[4], int stride);

/// The contrast (16.16 fixed point, for sws_setColorspaceDetails) that brings the scaler's 16-bit RGB
/// from a YUV or grey picture of `pixelFormat` and range to 65535 at white.
int SixteenBitContrast(int pixelFormat, bool fullRange);

/// Brings a 16-bit alpha plane that the scaler made from `sourceBits`-bit alpha to 65535 where the
/// source was opaque. Rows of `width` samples, `stride` bytes apart.
void RescaleShiftedAlpha(std::uint8_t* plane, int stride, int width, int height, int sourceBits);

}  // namespace vantrel::hosting::media
