#pragma once
#include "base/Exception.h"

namespace vantrel::subtitle {

/// A subtitle file, font or setting that cannot be used; the message names the file and, where
/// there is one, the line or the cue.
class SubtitleError : public base::Exception {
public:
    using base::Exception::Exception;
};

}  // namespace vantrel::subtitle
