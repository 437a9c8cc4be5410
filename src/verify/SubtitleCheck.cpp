// Subtitle documents: Interop's DCSubtitle (the CineCanvas format) with its font beside it, SMPTE's
// SubtitleReel (ST 428-7) in its timed-text track file (ST 429-5) with its fonts inside, and the
// limits of the Bv2.1 application profile (SMPTE RDD 52, 7.2).
#include "verify/SubtitleCheck.h"

#include <algorithm>
#include <climits>
#include <regex>
#include <system_error>

#include "mxf/MxfFormatError.h"
#include "mxf/MxfReader.h"
#include "subtitle/Cue.h"
#include "subtitle/SubtitleFont.h"
#include "subtitle/SubtitleLimits.h"
#include "verify/XmlTree.h"

namespace vantrel::verify {
namespace {

constexpr std::int64_t kInteropTicksPerSecond = 250;
constexpr std::string_view kSmpteNamespace = "http://www.smpte-ra.org/schemas/428-7/2010/DCST";
// The fonts of a timed-text file together, as the Bv2.1 profile allows them.
constexpr std::uintmax_t kSmpteFontsLimit = 10 * 1024 * 1024;

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string PrimaryLanguage(const std::string& tag) { return Lower(tag.substr(0, tag.find('-'))); }

std::string UuidText(const mxf::Uuid& id) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += kHex[id[i] >> 4];
        text += kHex[id[i] & 15];
    }
    return text;
}

std::string WithoutUrn(const std::string& id) { return Lower(id.starts_with("urn:uuid:") ? id.substr(9) : id); }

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

// A cue time in units of `perSecond`: Interop's "HH:MM:SS:TTT" (ticks of 4 ms) or "HH:MM:SS.sss",
// SMPTE's "HH:MM:SS:EE" (edit units of the TimeCodeRate).
std::optional<std::int64_t> Units(base::Standard standard, const std::string& text, std::int64_t perSecond) {
    static const std::regex units(R"((\d\d):(\d\d):(\d\d):(\d{1,3}))");
    static const std::regex decimal(R"((\d\d):(\d\d):(\d\d)\.(\d{1,3}))");
    std::smatch match;
    const bool inUnits = std::regex_match(text, match, units);
    if (!inUnits && (standard == base::Standard::Smpte || !std::regex_match(text, match, decimal))) {
        return std::nullopt;
    }
    const std::int64_t seconds = (std::stoll(match[1]) * 60 + std::stoll(match[2])) * 60 + std::stoll(match[3]);
    if (inUnits) {
        const std::int64_t unit = std::stoll(match[4]);
        return unit < perSecond ? std::optional<std::int64_t>(seconds * perSecond + unit) : std::nullopt;
    }
    std::string fraction = match[4];
    fraction.resize(3, '0');
    return seconds * perSecond + (std::stoll(fraction) * perSecond + 500) / 1000;
}

class DocumentCheck {
public:
    DocumentCheck(base::Standard standard, const std::string& name, const SubtitleReel& reel, Findings& findings)
        : _standard(standard), _name(name), _reel(reel), _findings(findings) {}

    void Malformed(const std::string& message) { _findings.Error(NoteCode::MalformedSubtitle, _name, message); }

    // The root, when the document is well-formed and of its standard's form.
    std::optional<XmlElement> Root(std::optional<XmlElement> root, const std::string& error) {
        const bool smpte = _standard == base::Standard::Smpte;
        if (!root) {
            Malformed("is not well-formed XML: " + error);
        } else if (root->localName != (smpte ? "SubtitleReel" : "DCSubtitle") ||
                   root->namespaceUri != (smpte ? kSmpteNamespace : "")) {
            Malformed("has the root element " + root->localName +
                      (smpte ? ", expected SubtitleReel in " + std::string(kSmpteNamespace)
                             : ", expected DCSubtitle without namespace"));
            root.reset();
        }
        return root;
    }

    // The header's elements; the Id is `expectedId`, which `idSource` names.
    void CheckHeader(const XmlElement& root, const std::string& expectedId, const std::string& idSource) {
        const bool smpte = _standard == base::Standard::Smpte;
        const std::vector<const char*> required =
            smpte ? std::vector<const char*>{"Id", "ContentTitleText", "IssueDate", "EditRate", "TimeCodeRate"}
                  : std::vector<const char*>{"SubtitleID", "MovieTitle", "ReelNumber", "Language"};
        for (const char* element : required) {
            if (root.Child(element) == nullptr) {
                Malformed(std::string("has no ") + element);
            }
        }
        const std::string id = root.ChildText(smpte ? "Id" : "SubtitleID").value_or("");
        if (!id.empty() && WithoutUrn(id) != expectedId) {
            _findings.Error(NoteCode::MismatchedIdentifier, _name,
                            "its " + std::string(smpte ? "Id" : "SubtitleID") + " is " + id + ", " + idSource +
                                " urn:uuid:" + expectedId);
        }
        const std::string language = root.ChildText("Language").value_or("");
        if (root.Child("Language") != nullptr && language.empty()) {
            Malformed("has an empty Language");
        } else if (smpte && root.Child("Language") == nullptr) {
            _findings.Warning(NoteCode::NonconformingSubtitle, _name,
                              "it has no Language, which the Bv2.1 profile asks of a subtitle document");
        }
        const std::string playlistLanguage = _reel.track->language.value_or("");
        if (!language.empty() && !playlistLanguage.empty() &&
            PrimaryLanguage(language) != PrimaryLanguage(playlistLanguage)) {
            _findings.Warning(NoteCode::MismatchedLanguage, _name,
                              "its Language is '" + language + "', the playlist gives '" + playlistLanguage + "'");
        }
    }

    // Every cue's times in units of `perSecond`, within the reel; at most two at once; the limits.
    void CheckCues(const XmlElement& root, std::int64_t perSecond) {
        std::vector<const XmlElement*> elements;
        Collect(root, "Subtitle", elements);
        const EditRate& rate = _reel.editRate;
        const std::int64_t reelEnd =
            rate.numerator > 0 ? _reel.frames * perSecond * rate.denominator / rate.numerator : INT64_MAX;
        std::vector<subtitle::PackageCue> cues;
        for (const XmlElement* element : elements) {
            const std::string spot = element->Attribute("SpotNumber").value_or("?");
            const std::string timeIn = element->Attribute("TimeIn").value_or("");
            const std::string timeOut = element->Attribute("TimeOut").value_or("");
            const std::optional<std::int64_t> in = Units(_standard, timeIn, perSecond);
            const std::optional<std::int64_t> out = Units(_standard, timeOut, perSecond);
            if (!in || !out) {
                Malformed(
                    "subtitle " + spot + " has the TimeIn '" + timeIn + "' and TimeOut '" + timeOut +
                    (_standard == base::Standard::Smpte
                         ? "', expected HH:MM:SS:EE in edit units of the TimeCodeRate " + std::to_string(perSecond)
                         : "', expected HH:MM:SS:TTT in ticks of 4 ms"));
                continue;
            }
            if (*in >= *out) {
                Malformed("subtitle " + spot + " ends (" + timeOut + ") before it starts (" + timeIn + ")");
                continue;
            }
            if (*out > reelEnd) {
                _findings.Error(NoteCode::MisplacedSubtitle, _name,
                                "subtitle " + spot + " ends at " + timeOut + ", after its reel of " +
                                    std::to_string(_reel.frames) + " frames in " + _reel.playlist);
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
        for (const std::string& warning : subtitle::LimitWarnings(cues, perSecond)) {
            _findings.Warning(NoteCode::NonconformingSubtitle, _name, warning);
        }
    }

private:
    base::Standard _standard;
    const std::string& _name;
    const SubtitleReel& _reel;
    Findings& _findings;
};

void CheckInteropFont(const XmlElement& root, const std::filesystem::path& path, const std::string& name,
                      const std::function<bool(const std::string&)>& mapped, Findings& findings) {
    const XmlElement* load = root.Child("LoadFont");
    if (load == nullptr) {
        return;  // players use a font of their own
    }
    const std::string uri = load->Attribute("URI").value_or("");
    const std::filesystem::path font = path.parent_path() / uri;
    const std::string mapPath = (std::filesystem::path(name).parent_path() / uri).lexically_normal().string();
    std::error_code error;
    if (uri.empty() || !std::filesystem::is_regular_file(font, error)) {
        findings.Error(NoteCode::MissingFont, name,
                       "its LoadFont names '" + uri + "', and there is no such file beside it");
        return;
    }
    if (!mapped(mapPath)) {
        findings.Error(NoteCode::MissingFont, name,
                       "its font " + mapPath + " is not in the asset map: players will not find it");
    }
    const std::uintmax_t size = std::filesystem::file_size(font, error);
    if (size > subtitle::kFontSizeLimit) {
        findings.Warning(NoteCode::OversizedFont, mapPath,
                         "the font has " + std::to_string(size) +
                             " bytes, more than the 640 KiB (655360 bytes) players are sure to take");
    }
}

// The font of a generic stream element in the clear: decrypted, its integrity pack checked, when
// the file is encrypted. Nothing when it does not decrypt.
std::optional<std::vector<std::uint8_t>> FontBytes(mxf::MxfReader::GenericStreamElement element,
                                                   const EncryptedFrames& encrypted, const std::string& font,
                                                   const std::string& name, Findings& findings) {
    if (!encrypted.Encrypted()) {
        return std::move(element.value);
    }
    std::optional<mxf::DecryptedTriplet> decrypted = encrypted.Decrypt(element.value, element.sequence);
    if (!decrypted) {
        findings.Error(NoteCode::UndecryptableFrame, name,
                       "its font " + font + " does not decrypt with the key urn:uuid:" + UuidText(encrypted.KeyId()));
        return std::nullopt;
    }
    if (!decrypted->intact) {
        findings.Error(NoteCode::MismatchedIntegrityPack, name,
                       "its font " + font + " does not match its integrity pack (changed after encryption)");
    }
    return std::move(decrypted->frame);
}

// Every LoadFont names a resource the file carries, whose generic stream holds it.
void CheckSmpteFonts(const XmlElement& root, const mxf::MxfReader& reader, const EncryptedFrames& encrypted,
                     const std::string& name, Findings& findings) {
    const mxf::TimedTextEssence& essence = reader.Description().timedText;
    std::uintmax_t total = 0;
    for (const XmlElement* load : root.Children("LoadFont")) {
        const std::string id = WithoutUrn(load->text);
        const auto resource = std::find_if(essence.resources.begin(), essence.resources.end(),
                                           [&id](const mxf::TimedTextResource& r) { return UuidText(r.id) == id; });
        if (resource == essence.resources.end()) {
            findings.Error(NoteCode::MissingFont, name,
                           "its LoadFont names " + load->text + ", which the track file's descriptor does not list");
            continue;
        }
        std::optional<mxf::MxfReader::GenericStreamElement> element = reader.ReadGenericStream(resource->streamId);
        if (!element || element->value.empty()) {
            findings.Error(NoteCode::MissingFont, name,
                           "its font " + load->text + " should be in generic stream " +
                               std::to_string(resource->streamId) + ", which the file does not hold");
            continue;
        }
        const std::optional<std::vector<std::uint8_t>> bytes =
            FontBytes(std::move(*element), encrypted, load->text, name, findings);
        total += bytes ? bytes->size() : 0;
    }
    if (total > kSmpteFontsLimit) {
        findings.Warning(NoteCode::OversizedFont, name,
                         "its fonts have " + std::to_string(total) +
                             " bytes, more than the 10 MiB the Bv2.1 profile "
                             "allows");
    }
}

}  // namespace

void CheckInteropSubtitle(const std::filesystem::path& path, const std::string& name, const SubtitleReel& reel,
                          const std::function<bool(const std::string& path)>& mapped, Findings& findings) {
    DocumentCheck check(base::Standard::Interop, name, reel, findings);
    std::string error;
    const std::optional<XmlElement> root = check.Root(ReadXmlFile(path, error), error);
    if (!root) {
        return;
    }
    check.CheckHeader(*root, reel.track->id, "the playlist plays it as");
    CheckInteropFont(*root, path, name, mapped, findings);
    check.CheckCues(*root, kInteropTicksPerSecond);
}

void CheckSmpteSubtitle(const std::filesystem::path& path, const std::string& name, const SubtitleReel& reel,
                        const ContentKeys& keys, Findings& findings) {
    std::optional<mxf::MxfReader> reader;
    std::vector<std::uint8_t> document;
    try {
        reader.emplace(path.string());
        if (reader->Description().essence != mxf::EssenceKind::TimedText || reader->FrameCount() < 1) {
            findings.Error(NoteCode::MismatchedAssetType, name,
                           "the playlist plays it as MainSubtitle, and it holds no timed-text document");
            return;
        }
        document = reader->ReadFrame(0);
    } catch (const mxf::MxfFormatError&) {
        return;  // the track file's own check says what is wrong
    }
    const EncryptedFrames encrypted(reader->Description(), keys);
    if (encrypted.Encrypted()) {
        // Without the key, or when the document does not decrypt, the track file's check says so.
        std::optional<mxf::DecryptedTriplet> decrypted = encrypted.Decrypt(document, 1);
        if (!decrypted) {
            return;
        }
        document = std::move(decrypted->frame);
    }
    DocumentCheck check(base::Standard::Smpte, name, reel, findings);
    std::string error;
    const std::optional<XmlElement> root = check.Root(
        ReadXmlBytes(std::string_view(reinterpret_cast<const char*>(document.data()), document.size()), error), error);
    if (!root) {
        return;
    }
    check.CheckHeader(*root, UuidText(reader->Description().timedText.resourceId),
                      "the track file's descriptor names it as");
    const std::int64_t timeCodeRate = std::atoll(root->ChildText("TimeCodeRate").value_or("0").c_str());
    if (timeCodeRate <= 0) {
        check.Malformed("has the TimeCodeRate '" + root->ChildText("TimeCodeRate").value_or("") +
                        "', expected a whole number of edit units a second");
        return;
    }
    CheckSmpteFonts(*root, *reader, encrypted, name, findings);
    check.CheckCues(*root, timeCodeRate);
}

}  // namespace vantrel::verify
