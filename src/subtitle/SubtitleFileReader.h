#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "subtitle/Cue.h"

namespace vantrel::subtitle {

/// Reads every cue of the first text subtitle stream of a file through FFmpeg's demuxers and
/// decoders: SubRip, WebVTT, SSA/ASS, and Matroska or MP4 with SubRip, ASS or mov_text inside.
/// Text is UTF-8, or UTF-16 with its byte order mark; `charset` (an iconv name such as "cp1252"
/// or "ISO-8859-2"; empty for none) is the encoding of a legacy 8-bit file, which FFmpeg converts.
///
/// Returns the cues that show text, in the order of the source, numbered from 1 in that order
/// (blank cues are left out but keep their numbers). Raises SubtitleError, naming the file and the
/// line or cue where it can, for a file that is missing or cannot be read, that holds no text
/// subtitle stream, text that is not UTF-8 (without a charset), an unknown charset, a cue that
/// ends before it starts or has no end.
std::vector<SourceCue> ReadSubtitleFile(const std::filesystem::path& path, const std::string& charset);

}  // namespace vantrel::subtitle
