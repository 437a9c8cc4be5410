// Interop subtitle documents (the CineCanvas DCSubtitle format) and the limits of the Bv2.1
// application profile (SMPTE RDD 52, 7.2).
#include "verify/SubtitleCheck.h"

#include <regex>
#include <system_error>

#include "subtitle/Cue.h"
#include "subtitle/SubtitleFont.h"
#include "subtitle/SubtitleLimits.h"
#include "verify/XmlTree.h"

namespace vantrel::verify {
namespace {

constexpr std::int64_t kTicksPerSecond = 250;

// "HH:MM:SS:TTT" in ticks of 4 ms, or "HH:MM:SS.sss", as ticks.
std::optional<std::int64_t> Ticks(const std::string& text) {
    static const std::regex ticks(R"((\d\d):(\d\d):(\d\d):(\d{1,3}))");
    static const std::regex decimal(R"((\d\d):(\d\d):(\d\d)\.(\d{1,3}))");
    std::smatch match;
    const bool inTicks = std::regex_match(text, match, ticks);
    if (!inTicks && !std::regex_match(text, match, decimal)) {
        return std::nullopt;
    }
    const std::int64_t seconds = (std::stoll(match[1]) * 60 + std::stoll(match[2])) * 60 + std::stoll(match[3]);
    if (inTicks) {
        const std::int64_t tick = std::stoll(match[4]);
        return tick < kTicksPerSecond ? std::optional<std::int64_t>(seconds * kTicksPerSecond + tick) : std::nullopt;
    }
    std::string fraction = match[4];
    fraction.resize(3, '0');
    return seconds * kTicksPerSecond + (std::stoll(fraction) + 2) / 4;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string PrimaryLanguage(const std::string& tag) { return Lower(tag.substr(0, tag.find('-'))); }

// Every element of that name within `element`, however deep, in document order.
void Collect(const XmlElement& element, std::string_view name, std::vector<const XmlElement*>& found) {
    for (const XmlElement& child : element.children) {
        if (child.localName == name) {
            found.push_back(&child);
        } else {
            Collect(child, name, found);
        }
    }
}

class DocumentCheck {
public:
    DocumentCheck(const std::filesystem::path& path, const std::string& name, const SubtitleReel& reel,
                  Findings& findings)
        : _path(path), _name(name), _reel(reel), _findings(findings) {}

    void Run(const std::function<bool(const std::string&)>& mapped) {
        std::string error;
        const std::optional<XmlElement> root = ReadXmlFile(_path, error);
        if (!root) {
            Malformed("is not well-formed XML: " + error);
            return;
        }
        if (root->localName != "DCSubtitle" || !root->namespaceUri.empty()) {
            Malformed("has the root element " + root->localName + ", expected DCSubtitle without namespace");
            return;
        }
        CheckHeader(*root);
        CheckFont(*root, mapped);
        CheckCues(*root);
    }

private:
    void Malformed(const std::string& message) { _findings.Error(NoteCode::MalformedSubtitle, _name, message); }

    void CheckHeader(const XmlElement& root) {
        for (const char* element : {"SubtitleID", "MovieTitle", "ReelNumber", "Language"}) {
            if (root.Child(element) == nullptr) {
                Malformed(std::string("has no ") + element);
            }
        }
        const std::string id = root.ChildText("SubtitleID").value_or("");
        if (!id.empty() && Lower(id) != _reel.track->id) {
            _findings.Error(NoteCode::MismatchedIdentifier, _name,
                            "its SubtitleID is " + id + ", the playlist plays it as urn:uuid:" + _reel.track->id);
        }
        const std::string language = root.ChildText("Language").value_or("");
        if (root.Child("Language") != nullptr && language.empty()) {
            Malformed("has an empty Language");
        }
        if (!language.empty() && !_reel.track->language.empty() &&
            PrimaryLanguage(language) != PrimaryLanguage(_reel.track->language)) {
            _findings.Warning(NoteCode::MismatchedLanguage, _name,
                              "its Language is '" + language + "', the playlist gives '" + _reel.track->language + "'");
        }
    }

    void CheckFont(const XmlElement& root, const std::function<bool(const std::string&)>& mapped) {
        const XmlElement* load = root.Child("LoadFont");
        if (load == nullptr) {
            return;  // players use a font of their own
        }
        const std::string uri = load->Attribute("URI").value_or("");
        const std::filesystem::path font = _path.parent_path() / uri;
        const std::string mapPath = (std::filesystem::path(_name).parent_path() / uri).lexically_normal().string();
        std::error_code error;
        if (uri.empty() || !std::filesystem::is_regular_file(font, error)) {
            _findings.Error(NoteCode::MissingFont, _name,
                            "its LoadFont names '" + uri + "', and there is no such file beside it");
            return;
        }
        if (!mapped(mapPath)) {
            _findings.Error(NoteCode::MissingFont, _name,
                            "its font " + mapPath + " is not in the asset map: players will not find it");
        }
        const std::uintmax_t size = std::filesystem::file_size(font, error);
        if (size > subtitle::kFontSizeLimit) {
            _findings.Warning(NoteCode::OversizedFont, mapPath,
                              "the font has " + std::to_string(size) +
                                  " bytes, more than the 640 KiB (655360 bytes) players are sure to take");
        }
    }

    void CheckCues(const XmlElement& root) {
        std::vector<const XmlElement*> elements;
        Collect(root, "Subtitle", elements);
        const std::int64_t reelEnd =
            _reel.editRate.numerator > 0
                ? _reel.frames * kTicksPerSecond * _reel.editRate.denominator / _reel.editRate.numerator
                : INT64_MAX;
        std::vector<subtitle::PackageCue> cues;
        for (const XmlElement* element : elements) {
            const std::string spot = element->Attribute("SpotNumber").value_or("?");
            const std::optional<std::int64_t> in = Ticks(element->Attribute("TimeIn").value_or(""));
            const std::optional<std::int64_t> out = Ticks(element->Attribute("TimeOut").value_or(""));
            if (!in || !out) {
                Malformed("subtitle " + spot + " has the TimeIn '" + element->Attribute("TimeIn").value_or("") +
                          "' and TimeOut '" + element->Attribute("TimeOut").value_or("") +
                          "', expected HH:MM:SS:TTT in ticks of 4 ms");
                continue;
            }
            if (*in >= *out) {
                Malformed("subtitle " + spot + " ends (" + element->Attribute("TimeOut").value_or("") +
                          ") before it starts (" + element->Attribute("TimeIn").value_or("") + ")");
                continue;
            }
            if (*out > reelEnd) {
                _findings.Error(NoteCode::MisplacedSubtitle, _name,
                                "subtitle " + spot + " ends at " + element->Attribute("TimeOut").value_or("") +
                                    ", after its reel of " + std::to_string(_reel.frames) + " frames in " +
                                    _reel.playlist);
            }
            subtitle::PackageCue cue{*in, *out, {}, std::atoll(spot.c_str())};
            std::vector<const XmlElement*> lines;
            Collect(*element, "Text", lines);
            for (const XmlElement* line : lines) {
                cue.text.lines.push_back({{line->allText}});
            }
            cues.push_back(std::move(cue));
        }
        std::stable_sort(cues.begin(), cues.end(),
                         [](const subtitle::PackageCue& a, const subtitle::PackageCue& b) { return a.in < b.in; });
        if (const std::int64_t crowded = subtitle::FirstCueOverTheLimitAtOnce(cues); crowded != 0) {
            _findings.Error(NoteCode::OverlappingSubtitles, _name,
                            "subtitle " + std::to_string(crowded) +
                                " shows while two others do; players show at most " +
                                std::to_string(subtitle::kMostCuesAtOnce) + " at once");
        }
        for (const std::string& warning : subtitle::LimitWarnings(cues, kTicksPerSecond)) {
            _findings.Warning(NoteCode::NonconformingSubtitle, _name, warning);
        }
    }

    const std::filesystem::path& _path;
    const std::string& _name;
    const SubtitleReel& _reel;
    Findings& _findings;
};

}  // namespace

void CheckInteropSubtitle(const std::filesystem::path& path, const std::string& name, const SubtitleReel& reel,
                          const std::function<bool(const std::string& path)>& mapped, Findings& findings) {
    DocumentCheck(path, name, reel, findings).Run(mapped);
}

}  // namespace vantrel::verify
