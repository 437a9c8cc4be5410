// SPDX-License-Identifier: MIT
#include "host/media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace vantrel::hosting::media {

std::string FfmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace vantrel::hosting::media
