#pragma once
#include <map>
#include <string>
#include <string_view>

#include "subtitle/Cue.h"

// FFmpeg's subtitle decoders give every text cue as an ASS event, whatever its source format:
// SubRip's <i>, WebVTT's <b> and mov_text's styles arrive as ASS override tags. This reads the few
// that a cinema subtitle keeps.
namespace vantrel::subtitle {

/// What a cue takes from its ASS style before its own override tags.
struct AssStyle {
    bool italic = false;
    bool bold = false;
    VerticalPlace place = VerticalPlace::Bottom;
};

/// The styles of an ASS or SSA script header ([V4+ Styles] or [V4 Styles]), by name. Styles the
/// header does not describe, and a header without styles, give the default AssStyle.
class AssStyles {
public:
    explicit AssStyles(std::string_view header);
    /// The style of that name; names match without regard to case and to a leading "*", as in ASS.
    AssStyle Of(std::string_view name) const;

private:
    std::map<std::string, AssStyle> _styles;
};

/// The text of one decoded event, in FFmpeg's form "ReadOrder,Layer,Style,Name,MarginL,MarginR,
/// MarginV,Effect,Text": lines split at \N and \n, \h as a no-break space, {\i}, {\b}, {\r},
/// {\an} and {\a} (the place: top, middle or bottom) followed, every other tag and drawings (\p)
/// left out. An event of fewer fields is taken as its text alone.
CueText ParseAssEvent(std::string_view event, const AssStyles& styles);

}  // namespace vantrel::subtitle
