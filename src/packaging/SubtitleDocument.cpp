// Subtitle documents: Interop's DCSubtitle (the CineCanvas subtitle format, Version 1.0) and
// SMPTE's SubtitleReel (ST 428-7:2010, for ST 429-5 timed-text track files).
#include "packaging/SubtitleDocument.h"

#include <cstdio>

#include "packaging/Identifiers.h"
#include "packaging/IssueDate.h"
#include "packaging/XmlDocument.h"

namespace vantrel::packaging {
namespace {

using subtitle::CueLine;
using subtitle::PackageCue;
using subtitle::TextRun;
using subtitle::VerticalPlace;

// The look of every cue: white text with a black border, 42 points as the formats default to.
constexpr std::string_view kSize = "42";
constexpr std::string_view kColor = "FFFFFFFF";
constexpr std::string_view kEffectColor = "FF000000";
// Per cent of the screen's height: the edge of the lowest (or highest) line, and one line's step.
constexpr double kEdgeMargin = 8;
constexpr double kLineStep = 6.5;

// What the two standards name differently in a subtitle document.
struct SubtitleTable {
    std::string_view declaration;
    std::string_view namespaceUri;
    std::string_view rootName;
    std::string_view fontIdAttribute;
    std::string_view valign;
    std::string_view vposition;
    std::string_view halign;
};

const SubtitleTable kInterop{
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "", "DCSubtitle", "Id", "VAlign", "VPosition", "HAlign"};
const SubtitleTable kSmpte{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                           "http://www.smpte-ra.org/schemas/428-7/2010/DCST",
                           "SubtitleReel",
                           "ID",
                           "Valign",
                           "Vposition",
                           "Halign"};

const SubtitleTable& TableOf(base::Standard standard) { return standard == base::Standard::Smpte ? kSmpte : kInterop; }

std::string PositionText(double percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", percent);
    std::string result = text;
    if (result.ends_with(".0")) {
        result.resize(result.size() - 2);
    }
    return result;
}

const char* AlignText(VerticalPlace place) {
    switch (place) {
        case VerticalPlace::Top:
            return "top";
        case VerticalPlace::Middle:
            return "center";
        case VerticalPlace::Bottom:
            break;
    }
    return "bottom";
}

// Bottom lines count up from the bottom, top lines down from the top, middle lines about the centre;
// `taken` lines of cues still showing at the same edge come first, so that a cue that overlaps
// another stands beside it (above it at the bottom, below it at the top) as players stack them.
double LinePosition(VerticalPlace place, std::size_t line, std::size_t lines, std::size_t taken) {
    switch (place) {
        case VerticalPlace::Top:
            return kEdgeMargin + kLineStep * static_cast<double>(taken + line);
        case VerticalPlace::Middle:
            return kLineStep * (static_cast<double>(lines - 1) / 2 - static_cast<double>(line));
        case VerticalPlace::Bottom:
            break;
    }
    return kEdgeMargin + kLineStep * static_cast<double>(taken + lines - 1 - line);
}

// The cues still showing when another starts.
class Showing {
public:
    // The lines at `cue`'s edge of the cues that show when it starts; then it shows too.
    std::size_t Enter(const PackageCue& cue) {
        std::erase_if(_cues, [&cue](const PackageCue* other) { return other->out <= cue.in; });
        std::size_t taken = 0;
        for (const PackageCue* other : _cues) {
            taken += other->text.place == cue.text.place ? other->text.lines.size() : 0;
        }
        _cues.push_back(&cue);
        return taken;
    }

private:
    std::vector<const PackageCue*> _cues;
};

void SetStyle(XmlElement font, const TextRun& style) {
    font.SetAttribute("Italic", style.italic ? "yes" : "no");
    font.SetAttribute("Weight", style.bold ? "bold" : "normal");
}

bool SameStyle(const TextRun& a, const TextRun& b) { return a.italic == b.italic && a.bold == b.bold; }

// Builds one document.
class DocumentBuilder {
public:
    DocumentBuilder(base::Standard standard, const SubtitleDocumentInfo& info, const PackagingSources& sources)
        : _standard(standard),
          _table(TableOf(standard)),
          _info(info),
          _sources(sources),
          _document(_table.namespaceUri, _table.rootName, _table.declaration) {}

    std::string Build(const std::vector<PackageCue>& cues) {
        XmlElement root = _document.Root();
        XmlElement font = AppendHeader(root);
        font.SetAttribute(_table.fontIdAttribute, _info.fontId);
        font.SetAttribute("Color", kColor);
        font.SetAttribute("Effect", "border");
        font.SetAttribute("EffectColor", kEffectColor);
        font.SetAttribute("Size", kSize);
        SetStyle(font, TextRun{});
        std::int64_t spot = 0;
        Showing showing;
        for (const PackageCue& cue : cues) {
            XmlElement element = font.Append("Subtitle");
            element.SetAttribute("SpotNumber", std::to_string(++spot));
            element.SetAttribute("TimeIn", Time(cue.in));
            element.SetAttribute("TimeOut", Time(cue.out));
            element.SetAttribute("FadeUpTime", Time(0));
            element.SetAttribute("FadeDownTime", Time(0));
            const std::size_t lines = cue.text.lines.size();
            const std::size_t taken = showing.Enter(cue);
            for (std::size_t line = 0; line < lines; ++line) {
                AppendLine(element, cue.text.lines[line], cue.text.place,
                           LinePosition(cue.text.place, line, lines, taken));
            }
        }
        return _document.Serialize();
    }

private:
    // The header; returns the Font element that holds every cue.
    XmlElement AppendHeader(XmlElement root) {
        switch (_standard) {
            case base::Standard::Interop:
                root.SetAttribute("Version", "1.0");
                root.Append("SubtitleID", base::UuidText(_info.id));
                root.Append("MovieTitle", _info.title);
                root.Append("ReelNumber", "1");
                root.Append("Language", _info.language);
                {
                    XmlElement load = root.Append("LoadFont");
                    load.SetAttribute("Id", _info.fontId);
                    load.SetAttribute("URI", _info.fontUri);
                }
                return root.Append("Font");
            case base::Standard::Smpte:
                break;
        }
        root.Append("Id", UrnText(_info.id));
        root.Append("ContentTitleText", _info.title);
        root.Append("IssueDate", IssueDateWithOffset());
        root.Append("ReelNumber", "1");
        root.Append("Language", _info.language);
        root.Append("EditRate",
                    std::to_string(_info.editRateNumerator) + " " + std::to_string(_info.editRateDenominator));
        root.Append("TimeCodeRate", std::to_string(UnitsPerSecond()));
        root.Append("StartTime", Time(0));
        root.Append("LoadFont", _info.fontUri).SetAttribute("ID", _info.fontId);
        return root.Append("SubtitleList").Append("Font");
    }

    // A line in its first run's style; runs of another style are Font elements within it.
    void AppendLine(XmlElement subtitle, const CueLine& line, VerticalPlace place, double position) {
        const TextRun& base = line.front();
        XmlElement parent = subtitle;
        if (base.italic || base.bold) {
            parent = subtitle.Append("Font");
            SetStyle(parent, base);
        }
        XmlElement text = parent.Append("Text");
        text.SetAttribute(_table.halign, "center");
        text.SetAttribute(_table.valign, AlignText(place));
        text.SetAttribute(_table.vposition, PositionText(position));
        for (const TextRun& run : line) {
            if (SameStyle(run, base)) {
                text.AppendText(run.text);
            } else {
                XmlElement inner = text.Append("Font");
                SetStyle(inner, run);
                inner.AppendText(run.text);
            }
        }
    }

    // Subtitle readers take the UTC offset as "+00:00" only, not as "Z".
    std::string IssueDateWithOffset() const {
        std::string date = IssueDateText(_sources.clock());
        if (date.ends_with('Z')) {
            date.replace(date.size() - 1, 1, "+00:00");
        }
        return date;
    }

    std::int64_t UnitsPerSecond() const {
        return _standard == base::Standard::Smpte ? _info.editRateNumerator / _info.editRateDenominator : 250;
    }

    std::string Time(std::int64_t units) const { return SubtitleTimeText(_standard, units, UnitsPerSecond()); }

    base::Standard _standard;
    const SubtitleTable& _table;
    const SubtitleDocumentInfo& _info;
    const PackagingSources& _sources;
    XmlDocument _document;
};

}  // namespace

std::string SubtitleDocumentText(base::Standard standard, const SubtitleDocumentInfo& info,
                                 const std::vector<PackageCue>& cues, const PackagingSources& sources) {
    return DocumentBuilder(standard, info, sources).Build(cues);
}

std::string SubtitleTimeText(base::Standard standard, std::int64_t units, std::int64_t unitsPerSecond) {
    const std::int64_t seconds = units / unitsPerSecond;
    const std::int64_t rest = units % unitsPerSecond;
    char text[48];
    if (standard == base::Standard::Interop) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%03lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                      static_cast<long long>(rest));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%0*lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                      unitsPerSecond > 100 ? 3 : 2, static_cast<long long>(rest));
    }
    return text;
}

}  // namespace vantrel::packaging
