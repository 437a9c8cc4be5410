// ASS and SSA events and styles (the "Advanced SubStation Alpha" script format, v4 and v4+).
#include "subtitle/AssMarkup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace vantrel::subtitle {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::size_t kEventFieldsBeforeText = 8;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> SplitFields(std::string_view text, std::size_t most) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < most) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) {
            break;
        }
        fields.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    fields.push_back(text);
    return fields;
}

std::string StyleKey(std::string_view name) {
    name = Trim(name);
    if (!name.empty() && name.front() == '*') {
        name.remove_prefix(1);
    }
    return Lower(name);
}

// ASS v4+ numbers its alignments as a keypad (7 to 9 top, 4 to 6 middle); SSA v4 adds 4 for top and
// 8 for middle to 1 to 3.
VerticalPlace PlaceOfKeypad(long alignment) {
    if (alignment >= 7 && alignment <= 9) {
        return VerticalPlace::Top;
    }
    if (alignment >= 4 && alignment <= 6) {
        return VerticalPlace::Middle;
    }
    return VerticalPlace::Bottom;
}

VerticalPlace PlaceOfLegacy(long alignment) {
    if (alignment >= 5 && alignment <= 7) {
        return VerticalPlace::Top;
    }
    if (alignment >= 9 && alignment <= 11) {
        return VerticalPlace::Middle;
    }
    return VerticalPlace::Bottom;
}

long Number(std::string_view text) { return std::strtol(std::string(Trim(text)).c_str(), nullptr, 10); }

// A style's Bold and Italic are -1 (on) or 0 (off); SSA scripts also write 1.
bool Flag(std::string_view text) { return Number(text) != 0; }

// Builds the lines of a cue run by run, starting a new run where the style changes.
class CueBuilder {
public:
    explicit CueBuilder(AssStyle style) : _base(style), _current(style) { _text.lines.emplace_back(); }

    void Append(std::string_view text) {
        if (text.empty()) {
            return;
        }
        CueLine& line = _text.lines.back();
        if (line.empty() || line.back().italic != _current.italic || line.back().bold != _current.bold) {
            line.push_back({std::string(), _current.italic, _current.bold});
        }
        line.back().text.append(text);
    }
    void BreakLine() { _text.lines.emplace_back(); }
    void Italic(bool on) { _current.italic = on; }
    void Bold(bool on) { _current.bold = on; }
    void Reset() {
        _current.italic = _base.italic;
        _current.bold = _base.bold;
    }
    void Place(VerticalPlace place) {
        _text.place = place;
        _placeSet = true;
    }
    CueText Finish() {
        _text.place = _placeSet ? _text.place : _base.place;
        return std::move(_text);
    }

private:
    AssStyle _base;
    AssStyle _current;
    CueText _text;
    bool _placeSet = false;
};

// One override block's tags, without its braces.
void ApplyOverrides(std::string_view block, CueBuilder& cue, bool& drawing) {
    std::size_t at = block.find('\\');
    while (at != std::string_view::npos) {
        const std::size_t next = block.find('\\', at + 1);
        const std::string_view tag = block.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        const auto argument = [&tag](std::size_t nameLength) { return Trim(tag.substr(nameLength)); };
        if (tag.starts_with("an") && !argument(2).empty()) {
            cue.Place(PlaceOfKeypad(Number(argument(2))));
        } else if (tag.starts_with("a") && !tag.starts_with("al") && !argument(1).empty() &&
                   std::isdigit(static_cast<unsigned char>(argument(1).front()))) {
            cue.Place(PlaceOfLegacy(Number(argument(1))));
        } else if (tag == "i" || tag == "i0" || tag == "i1") {
            cue.Italic(tag != "i0");
        } else if (tag.starts_with("b") && (tag.size() == 1 || std::isdigit(static_cast<unsigned char>(tag[1])))) {
            const long weight = tag.size() == 1 ? 1 : Number(argument(1));
            cue.Bold(weight == 1 || weight >= 600);  // \b1 or a font weight of 600 and more
        } else if (tag.starts_with("r")) {
            cue.Reset();
        } else if (tag.starts_with("p") && !argument(1).empty() &&
                   std::isdigit(static_cast<unsigned char>(argument(1).front()))) {
            drawing = Number(argument(1)) != 0;
        }
        at = next;
    }
}

}  // namespace

AssStyles::AssStyles(std::string_view header) {
    bool inStyles = false;
    bool legacy = false;
    std::vector<std::string> format;
    while (!header.empty()) {
        const std::size_t end = header.find('\n');
        const std::string_view line = Trim(header.substr(0, end));
        header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
        if (line.starts_with("[")) {
            const std::string section = Lower(line);
            inStyles = section == "[v4+ styles]" || section == "[v4 styles]";
            legacy = section == "[v4 styles]";
            format.clear();
            continue;
        }
        if (!inStyles) {
            continue;
        }
        if (line.starts_with("Format:")) {
            for (const std::string_view field : SplitFields(line.substr(7), 64)) {
                format.push_back(Lower(Trim(field)));
            }
        } else if (line.starts_with("Style:")) {
            const std::vector<std::string_view> values = SplitFields(line.substr(6), format.size());
            AssStyle style;
            std::string name;
            for (std::size_t i = 0; i < values.size() && i < format.size(); ++i) {
                if (format[i] == "name") {
                    name = StyleKey(values[i]);
                } else if (format[i] == "bold") {
                    style.bold = Flag(values[i]);
                } else if (format[i] == "italic") {
                    style.italic = Flag(values[i]);
                } else if (format[i] == "alignment") {
                    style.place = legacy ? PlaceOfLegacy(Number(values[i])) : PlaceOfKeypad(Number(values[i]));
                }
            }
            _styles[name] = style;
        }
    }
}

AssStyle AssStyles::Of(std::string_view name) const {
    const auto found = _styles.find(StyleKey(name));
    if (found != _styles.end()) {
        return found->second;
    }
    const auto fallback = _styles.find("default");
    return fallback != _styles.end() ? fallback->second : AssStyle{};
}

CueText ParseAssEvent(std::string_view event, const AssStyles& styles) {
    const std::vector<std::string_view> fields = SplitFields(event, kEventFieldsBeforeText + 1);
    const bool whole = fields.size() == kEventFieldsBeforeText + 1;
    const std::string_view text = whole ? fields.back() : event;
    CueBuilder cue(styles.Of(whole ? fields[2] : std::string_view("Default")));
    bool drawing = false;
    std::string pending;
    const auto flush = [&] {
        if (!drawing) {
            cue.Append(pending);
        }
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                flush();
                ApplyOverrides(text.substr(i + 1, close - i - 1), cue, drawing);
                i = close;
                continue;
            }
        }
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'N' || next == 'n') {
                flush();
                cue.BreakLine();
                ++i;
                continue;
            }
            if (next == 'h') {
                pending.append(kNoBreakSpace);
                ++i;
                continue;
            }
        }
        if (c != '\r' && c != '\n') {
            pending.push_back(c);
        }
    }
    flush();
    CueText result = cue.Finish();
    // Runs keep their inner spaces; a line's outer spaces are layout, not text.
    for (CueLine& line : result.lines) {
        if (!line.empty()) {
            const std::size_t first = line.front().text.find_first_not_of(' ');
            line.front().text.erase(0, first == std::string::npos ? line.front().text.size() : first);
            const std::size_t last = line.back().text.find_last_not_of(' ');
            line.back().text.erase(last == std::string::npos ? 0 : last + 1);
        }
        std::erase_if(line, [](const TextRun& run) { return run.text.empty(); });
    }
    // An empty line shows nothing and readers take an empty Text as a fault.
    std::erase_if(result.lines, [](const CueLine& line) { return line.empty(); });
    return result;
}

}  // namespace vantrel::subtitle
