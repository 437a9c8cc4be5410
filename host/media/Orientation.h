// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

struct AVFrame;
struct AVStream;

namespace vantrel::hosting::media {

/// How a picture is to be shown against how it is stored: first mirrored left to right (when
/// `mirrored`), then turned `quarterTurns` quarter turns clockwise. Eight such ways are all that
/// keep a picture's pixels on a grid.
struct Orientation {
    int quarterTurns = 0;  // 0 to 3
    bool mirrored = false;

    bool Upright() const { return quarterTurns == 0 && !mirrored; }
    /// Whether width and height trade places.
    bool Transposes() const { return quarterTurns % 2 == 1; }
    bool operator==(const Orientation&) const = default;
};

/// The orientation a display matrix (nine 16.16 and 2.30 fixed-point entries, FFmpeg's layout)
/// gives. Throws MediaError, naming `source`, for a matrix that turns the picture by another angle
/// than a quarter turn or skews it.
Orientation OrientationOfMatrix(const std::int32_t matrix[9], const std::string& source);

/// The orientation a video asks for: the display matrix of its first picture, else of its stream,
/// else the stream's "rotate" tag (degrees clockwise, a multiple of 90). Upright when it says none.
/// Throws MediaError, naming `source`, for an angle that is not a quarter turn.
Orientation OrientationOf(const AVStream& stream, const AVFrame& firstPicture, const std::string& source);

/// What the orientation does to a picture, for the user: "turned 90 degrees clockwise".
std::string Describe(Orientation orientation);

/// FFmpeg's filters that show a picture so: "transpose=clock"; empty when it is upright.
std::string FilterOf(Orientation orientation);

}  // namespace vantrel::hosting::media
