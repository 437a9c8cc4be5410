// SPDX-License-Identifier: MIT
#include "host/media/Orientation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/media/MediaError.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/frame.h>
}

namespace vantrel::hosting::media {
namespace {

// The linear part of a display matrix, each entry -1, 0 or 1: a point (x, y) of the stored picture,
// y downwards, is shown at (a x + c y, b x + d y) before the picture is moved back into view.
struct QuarterMatrix {
    int a, b, c, d;
    Orientation orientation;
};

constexpr QuarterMatrix kQuarterMatrices[] = {
    {1, 0, 0, 1, {0, false}},  {-1, 0, 0, 1, {0, true}},  {1, 0, 0, -1, {2, true}},  {-1, 0, 0, -1, {2, false}},
    {0, 1, -1, 0, {1, false}}, {0, -1, 1, 0, {3, false}}, {0, -1, -1, 0, {1, true}}, {0, 1, 1, 0, {3, true}},
};

// An entry as -1, 0 or 1 of the matrix's scale; 2 when it is none of them (another angle, a skew).
int Unit(std::int64_t entry, std::int64_t scale) {
    // A sixty-fourth of the scale: well under a degree of turn.
    const std::int64_t slack = scale / 64;
    if (std::llabs(entry) <= slack) {
        return 0;
    }
    if (std::llabs(std::llabs(entry) - scale) <= slack) {
        return entry > 0 ? 1 : -1;
    }
    return 2;
}

std::string AngleText(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", degrees);
    return text;
}

}  // namespace

Orientation OrientationOfMatrix(const std::int32_t matrix[9], const std::string& source) {
    const std::int64_t a = matrix[0], b = matrix[1], c = matrix[3], d = matrix[4];
    const std::int64_t scale = std::max({std::llabs(a), std::llabs(b), std::llabs(c), std::llabs(d)});
    if (scale > 0) {
        const int ua = Unit(a, scale), ub = Unit(b, scale), uc = Unit(c, scale), ud = Unit(d, scale);
        for (const QuarterMatrix& quarter : kQuarterMatrices) {
            if (quarter.a == ua && quarter.b == ub && quarter.c == uc && quarter.d == ud) {
                return quarter.orientation;
            }
        }
    }
    // FFmpeg gives the angle counter-clockwise.
    throw MediaError(source + " asks for its pictures to be turned " + AngleText(-av_display_rotation_get(matrix)) +
                     " degrees clockwise or skewed: only quarter turns and mirroring can be honoured");
}

Orientation OrientationOf(const AVStream& stream, const AVFrame& firstPicture, const std::string& source) {
    if (const AVFrameSideData* side = av_frame_get_side_data(&firstPicture, AV_FRAME_DATA_DISPLAYMATRIX);
        side && side->size >= 9 * sizeof(std::int32_t)) {
        return OrientationOfMatrix(reinterpret_cast<const std::int32_t*>(side->data), source);
    }
    std::size_t size = 0;
    if (const std::uint8_t* side = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        side && size >= 9 * sizeof(std::int32_t)) {
        return OrientationOfMatrix(reinterpret_cast<const std::int32_t*>(side), source);
    }
    const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "rotate", nullptr, 0);
    if (!tag) {
        return {};
    }
    char* end = nullptr;
    const double degrees = std::strtod(tag->value, &end);
    const long turns = std::lround(degrees / 90);
    if (end == tag->value || *end != '\0' || std::abs(degrees - 90.0 * static_cast<double>(turns)) > 0.5) {
        throw MediaError(source + " asks for its pictures to be turned \"" + tag->value +
                         "\" degrees: only quarter turns can be honoured");
    }
    return {static_cast<int>((turns % 4 + 4) % 4), false};
}

std::string Describe(Orientation orientation) {
    static const char* const kTurns[] = {"", "turned 90 degrees clockwise", "turned 180 degrees",
                                         "turned 90 degrees counter-clockwise"};
    if (!orientation.mirrored) {
        return orientation.quarterTurns == 0 ? "upright" : kTurns[orientation.quarterTurns];
    }
    // Mirrored and turned half round is flipped top to bottom.
    switch (orientation.quarterTurns) {
        case 0:
            return "flipped left to right";
        case 2:
            return "flipped top to bottom";
        default:
            return std::string("flipped left to right and ") + kTurns[orientation.quarterTurns];
    }
}

std::string FilterOf(Orientation orientation) {
    static const char* const kUnmirrored[] = {"", "transpose=clock", "hflip,vflip", "transpose=cclock"};
    static const char* const kMirrored[] = {"hflip", "transpose=clock_flip", "vflip", "transpose=cclock_flip"};
    return (orientation.mirrored ? kMirrored : kUnmirrored)[orientation.quarterTurns];
}

}  // namespace vantrel::hosting::media
