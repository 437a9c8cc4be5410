// SPDX-License-Identifier: MIT
#include "host/cli/ProgressDisplay.h"

#include <algorithm>
#include <string>

namespace vantrel::hosting::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kPlainLineInterval = std::chrono::seconds(5);

std::string Duration(double seconds) {
    const long long whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace

ProgressDisplay::ProgressDisplay(std::FILE* out, bool terminal, std::int64_t totalFrames)
    : _out(out),
      _terminal(terminal),
      _totalFrames(std::max<std::int64_t>(totalFrames, 1)),
      _started(std::chrono::steady_clock::now()),
      _lastLine(_started) {}

void ProgressDisplay::Update(std::int64_t framesEncoded, std::int64_t framesKept) {
    const auto now = std::chrono::steady_clock::now();
    const bool last = framesEncoded + framesKept >= _totalFrames;
    if (!_terminal && !last && now - _lastLine < kPlainLineInterval) {
        return;
    }
    _lastLine = now;
    Print(framesEncoded, framesKept, std::chrono::duration<double>(now - _started).count());
}

void ProgressDisplay::Print(std::int64_t framesEncoded, std::int64_t framesKept, double seconds) {
    const std::int64_t framesDone = framesEncoded + framesKept;
    const double fraction = std::clamp(double(framesDone) / double(_totalFrames), 0.0, 1.0);
    const double rate = seconds > 0 ? framesEncoded / seconds : 0.0;
    const std::string left = rate > 0 ? Duration(double(_totalFrames - framesDone) / rate) : "--:--:--";
    const std::string kept = framesKept > 0 ? " (" + std::to_string(framesKept) + " kept)" : "";
    char figures[160];
    std::snprintf(figures, sizeof figures, "%3d%%  %lld/%lld frames%s  %.1f fps  %s left",
                  static_cast<int>(fraction * 100.0), static_cast<long long>(framesDone),
                  static_cast<long long>(_totalFrames), kept.c_str(), rate, left.c_str());
    if (_terminal) {
        const int filled = static_cast<int>(fraction * kBarWidth);
        const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
        std::fprintf(_out, "\r[%s] %s\x1b[K", bar.c_str(), figures);
        _lineOpen = true;
    } else {
        std::fprintf(_out, "%s\n", figures);
    }
    std::fflush(_out);
}

void ProgressDisplay::Finish() {
    if (_lineOpen) {
        std::fputc('\n', _out);
        std::fflush(_out);
        _lineOpen = false;
    }
}

}  // namespace vantrel::hosting::cli
