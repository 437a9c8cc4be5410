// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "base/Exception.h"

namespace vantrel::hosting::media {

/// An input that cannot be read, decoded or used as asked. The message is one line, fit to show to
/// the user as it is: it names the input and, where there is one, the time.
class MediaError : public base::Exception {
public:
    using base::Exception::Exception;
};

/// FFmpeg's text for one of its error codes.
std::string FfmpegErrorText(int code);

}  // namespace vantrel::hosting::media
