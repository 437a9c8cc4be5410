// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace vantrel::hosting::cli {

/// Shows how far an export has got. On a terminal: one line redrawn in place with a bar, the
/// percentage, frames done of all (and of them, those kept from an interrupted export), frames encoded
/// per second and the time left. Elsewhere (a pipe, a
/// log): a plain line every few seconds and one for the last frame.
class ProgressDisplay {
public:
    ProgressDisplay(std::FILE* out, bool terminal, std::int64_t totalFrames);

    /// After each frame: `framesEncoded` and `framesKept` of the total are written.
    void Update(std::int64_t framesEncoded, std::int64_t framesKept = 0);

    /// Ends the redrawn line, so that what follows starts on a line of its own.
    void Finish();

private:
    void Print(std::int64_t framesEncoded, std::int64_t framesKept, double seconds);

    std::FILE* _out;
    bool _terminal;
    std::int64_t _totalFrames;
    std::chrono::steady_clock::time_point _started;
    std::chrono::steady_clock::time_point _lastLine;
    bool _lineOpen = false;
};

}  // namespace vantrel::hosting::cli
