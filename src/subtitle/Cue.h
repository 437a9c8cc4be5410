#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a subtitle cue keeps of its source, whatever the format it came in.
namespace vantrel::subtitle {

/// A stretch of one line's text in one style.
struct TextRun {
    std::string text;  // UTF-8
    bool italic = false;
    bool bold = false;
};

/// One line of a cue: its runs in reading order.
using CueLine = std::vector<TextRun>;

/// Where on the screen a cue sits.
enum class VerticalPlace { Bottom, Middle, Top };

/// The text of a cue: its lines, top to bottom, and its place.
struct CueText {
    std::vector<CueLine> lines;
    VerticalPlace place = VerticalPlace::Bottom;
};

/// A cue as its source times it, in microseconds from the start of the source.
struct SourceCue {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    CueText text;
    std::int64_t number = 0;  // its position in the source, counted from 1
    std::int64_t line = 0;    // the source line it starts on; 0 when not known
};

/// A cue in a package's time base (see CueTimeBase): shown from `in` up to, not including, `out`.
struct PackageCue {
    std::int64_t in = 0;
    std::int64_t out = 0;
    CueText text;
    std::int64_t number = 0;  // the source cue's number
};

/// The number of characters of a line as a reader counts them: Unicode code points.
std::size_t CharacterCount(const CueLine& line);

/// True when no line has a character other than white space.
bool IsBlank(const CueText& text);

}  // namespace vantrel::subtitle
