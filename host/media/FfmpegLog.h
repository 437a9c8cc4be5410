// SPDX-License-Identifier: MIT
#pragma once

namespace vantrel::hosting::media {

/// Keeps FFmpeg's own messages off standard error: the media host reports what went wrong in one
/// line of its own (MediaError).
void SilenceFfmpegLog();

}  // namespace vantrel::hosting::media
