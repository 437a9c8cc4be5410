// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace vantrel::hosting::cli {

/// Standard error held aside while the object lives, so that a caller can tell what was written
/// there (by the plug-in, say) from silence. Nothing written is lost: End() hands it over, and the
/// destructor writes it out when End() was not called.
class StandardErrorCapture {
public:
    /// Sends standard error (the descriptor, and the C stream flushed first) to a memory file.
    /// Throws CliError when it cannot.
    StandardErrorCapture();

    /// Puts standard error back and writes to it what was held, unless End() was called; never throws.
    ~StandardErrorCapture();

    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    /// Puts standard error back and returns what was written to it meanwhile. Once only.
    std::string End();

private:
    int _memory = -1;  // the memory file
    int _saved = -1;   // standard error as it was
};

}  // namespace vantrel::hosting::cli
