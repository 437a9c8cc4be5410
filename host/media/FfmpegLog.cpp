// SPDX-License-Identifier: MIT
#include "host/media/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

namespace vantrel::hosting::media {

void SilenceFfmpegLog() { av_log_set_level(AV_LOG_QUIET); }

}  // namespace vantrel::hosting::media
