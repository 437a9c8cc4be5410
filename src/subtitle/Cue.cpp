#include "subtitle/Cue.h"

#include <algorithm>

namespace vantrel::subtitle {

std::size_t CharacterCount(const CueLine& line) {
    std::size_t count = 0;
    for (const TextRun& run : line) {
        // Every byte that does not continue a UTF-8 sequence starts a code point.
        count += static_cast<std::size_t>(std::count_if(
            run.text.begin(), run.text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }
    return count;
}

bool IsBlank(const CueText& text) {
    return std::all_of(text.lines.begin(), text.lines.end(), [](const CueLine& line) {
        return std::all_of(line.begin(), line.end(), [](const TextRun& run) {
            return run.text.find_first_not_of(" \t\r\n") == std::string::npos;
        });
    });
}

}  // namespace vantrel::subtitle
