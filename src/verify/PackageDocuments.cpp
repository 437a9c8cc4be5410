// The Interop packaging documents: asset map and volume index (PROTO-ASDCP-AM-20040311), packing
// list (PROTO-ASDCP-PKL-20040311) and composition playlist (PROTO-ASDCP-CPL-20040511); the SMPTE
// ones: asset map and volume index (ST 429-9), packing list (ST 429-8), composition playlist
// (ST 429-7) with its markers and the composition metadata of ST 429-16.
#include "verify/PackageDocuments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "packaging/DocumentTable.h"
#include "verify/SchemaCheck.h"
#include "verify/XmlTree.h"

namespace vantrel::verify {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The lower-case UUID of "urn:uuid:xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", or nothing.
std::optional<std::string> UuidOfUrn(const std::string& text) {
    constexpr std::string_view kPrefix = "urn:uuid:";
    if (text.size() != kPrefix.size() + 36 || text.compare(0, kPrefix.size(), kPrefix) != 0) {
        return std::nullopt;
    }
    std::string uuid = text.substr(kPrefix.size());
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? uuid[i] != '-' : !IsHex(uuid[i])) {
            return std::nullopt;
        }
        uuid[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(uuid[i])));
    }
    return uuid;
}

template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string_view NamespaceOf(base::Standard standard, DocumentKind kind) {
    const packaging::DocumentTable& table = packaging::DocumentTableOf(standard);
    switch (kind) {
        case DocumentKind::AssetMap:
        case DocumentKind::VolumeIndex:
            return table.assetMapNamespace;
        case DocumentKind::PackingList:
            return table.pklNamespace;
        case DocumentKind::CompositionPlaylist:
            return table.cplNamespace;
    }
    return {};
}

constexpr std::string_view RootName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::AssetMap:
            return "AssetMap";
        case DocumentKind::VolumeIndex:
            return "VolumeIndex";
        case DocumentKind::PackingList:
            return "PackingList";
        case DocumentKind::CompositionPlaylist:
            return "CompositionPlaylist";
    }
    return {};
}

// A document read for its standard. Where its schema's structure was checked, the readers note no
// fault of structure or form again: only what the schema cannot say.
struct Document {
    XmlElement root;
    const std::string& file;
    Findings& findings;
    bool schemaChecked = false;

    // A missing element, or text not of its form, that the schema check has not already noted.
    void Structure(NoteCode code, std::string message) const {
        if (!schemaChecked) {
            findings.Error(code, file, std::move(message));
        }
    }
};

// Reads the document and checks its root's name and namespace, and its structure where the
// standard has a schema for it; nothing when it is unusable.
std::optional<Document> ReadRoot(const std::filesystem::path& path, const std::string& name, DocumentKind kind,
                                 base::Standard standard, Findings& findings) {
    const std::string_view rootName = RootName(kind);
    const std::string_view namespaceUri = NamespaceOf(standard, kind);
    std::string error;
    std::optional<XmlElement> root = ReadXmlFile(path, error);
    if (!root) {
        findings.Error(NoteCode::MalformedDocument, name, "not a well-formed XML document: " + error);
        return std::nullopt;
    }
    if (root->localName != rootName) {
        findings.Error(NoteCode::MalformedDocument, name,
                       "the root element is " + root->localName + ", expected " + std::string(rootName));
        return std::nullopt;
    }
    Document document{std::move(*root), name, findings};
    if (document.root.namespaceUri != namespaceUri) {
        const std::optional<base::Standard> other = StandardOfNamespace(kind, document.root.namespaceUri);
        if (other) {
            findings.Error(NoteCode::MismatchedStandard, name,
                           std::string(rootName) + " is in the " + std::string(base::StandardName(*other)) +
                               " namespace '" + document.root.namespaceUri + "', and the package is " +
                               std::string(base::StandardName(standard)) + ": one package follows one standard");
        } else {
            findings.Error(NoteCode::UnexpectedNamespace, name,
                           rootName.data() + std::string(" is in the namespace '") + document.root.namespaceUri +
                               "', expected the " + std::string(base::StandardName(standard)) + " namespace '" +
                               std::string(namespaceUri) + "'");
        }
    } else if (const ElementRule* schema = SchemaOf(standard, kind)) {
        CheckSchema(document.root, *schema, namespaceUri, name, findings);
        document.schemaChecked = true;
    }
    return document;
}

// The Id child as a lower-case UUID; a missing or malformed one is a note and gives "".
std::string ReadId(const XmlElement& element, const Document& document, const std::string& where) {
    const std::optional<std::string> text = element.ChildText("Id");
    if (!text) {
        document.Structure(NoteCode::MalformedDocument, where + " has no Id");
        return {};
    }
    const std::optional<std::string> uuid = UuidOfUrn(*text);
    if (!uuid) {
        document.Structure(NoteCode::MalformedIdentifier,
                           where + " has the Id '" + *text + "', expected urn:uuid: and a UUID");
        return {};
    }
    return *uuid;
}

std::optional<std::int64_t> ReadCount(const XmlElement& element, std::string_view child, const Document& document,
                                      const std::string& where) {
    const std::optional<std::string> text = element.ChildText(child);
    if (!text) {
        return std::nullopt;
    }
    const auto value = ParseNumber<std::int64_t>(*text);
    if (!value || *value < 0) {
        document.Structure(NoteCode::MalformedDocument,
                           where + " " + std::string(child) + " is '" + *text + "', expected a whole number");
        return std::nullopt;
    }
    return value;
}

// A rate child; a missing or unreadable one is a note, and one that is not two positive numbers
// even where its form is right.
std::optional<EditRate> ReadRate(const XmlElement& element, std::string_view child, const Document& document,
                                 const std::string& where) {
    const std::optional<std::string> text = element.ChildText(child);
    const std::optional<EditRate> rate = text ? ParseEditRate(*text) : std::nullopt;
    if (!rate) {
        const std::string message = where + " has the " + std::string(child) + " '" + text.value_or("") +
                                    "', expected two numbers such as '24 1'";
        if (text && IsOfForm(ValueForm::Rational, *text)) {
            document.findings.Error(NoteCode::MalformedDocument, document.file, message);
        } else {
            document.Structure(NoteCode::MalformedDocument, message);
        }
    }
    return rate;
}

void CheckDuplicates(const std::vector<std::string>& ids, const std::string& file, Findings& findings) {
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        if (!id.empty() && !seen.insert(id).second) {
            findings.Error(NoteCode::DuplicateIdentifier, file, "two assets have the Id urn:uuid:" + id);
        }
    }
}

void ReadTrack(const XmlElement& element, const Document& document, PlaylistTrack& track) {
    track.picture = element.localName == "MainPicture";
    track.id = ReadId(element, document, "a " + element.localName);
    const std::string where = element.localName + " urn:uuid:" + track.id;
    track.editRate = ReadRate(element, "EditRate", document, where);
    if (const std::optional<std::string> frameRate = element.ChildText("FrameRate")) {
        track.frameRate = ParseEditRate(*frameRate);
    }
    track.intrinsicDuration = ReadCount(element, "IntrinsicDuration", document, where);
    if (!track.intrinsicDuration) {
        document.Structure(NoteCode::MalformedDocument, where + " has no IntrinsicDuration");
    }
    track.entryPoint = ReadCount(element, "EntryPoint", document, where).value_or(0);
    track.duration = ReadCount(element, "Duration", document, where);
    track.hash = element.ChildText("Hash");
    track.language = element.ChildText("Language");
}

constexpr std::string_view kStandardMarkerScope = "http://www.smpte-ra.org/schemas/429-7/2006/CPL#standard-markers";
constexpr std::string_view kStandardContentScope = "http://www.smpte-ra.org/schemas/429-7/2006/CPL#standard-content";

PlaylistMarkers ReadMarkers(const XmlElement& element, const Document& document) {
    PlaylistMarkers markers;
    markers.id = ReadId(element, document, "a MainMarkers");
    const std::string where = "MainMarkers urn:uuid:" + markers.id;
    markers.editRate = ReadRate(element, "EditRate", document, where);
    markers.intrinsicDuration = ReadCount(element, "IntrinsicDuration", document, where);
    markers.entryPoint = ReadCount(element, "EntryPoint", document, where).value_or(0);
    markers.duration = ReadCount(element, "Duration", document, where);
    if (const XmlElement* list = element.Child("MarkerList")) {
        for (const XmlElement* marker : list->Children("Marker")) {
            ReelMarkerEntry entry;
            if (const XmlElement* label = marker->Child("Label")) {
                entry.label = label->text;
                entry.standardScope =
                    label->Attribute("scope").value_or(std::string(kStandardMarkerScope)) == kStandardMarkerScope;
            }
            entry.offset = ReadCount(*marker, "Offset", document, where + " marker " + entry.label).value_or(0);
            markers.markers.push_back(std::move(entry));
        }
    }
    return markers;
}

std::optional<PictureArea> ReadArea(const XmlElement& metadata, std::string_view name) {
    const XmlElement* area = metadata.Child(name);
    if (area == nullptr) {
        return std::nullopt;
    }
    const auto width = ParseNumber<std::int64_t>(area->ChildText("Width").value_or(""));
    const auto height = ParseNumber<std::int64_t>(area->ChildText("Height").value_or(""));
    if (!width || !height) {
        return std::nullopt;
    }
    return PictureArea{*width, *height};
}

CompositionMetadata ReadMetadata(const XmlElement& element, const Document& document) {
    CompositionMetadata metadata;
    const std::string where = "the CompositionMetadataAsset";
    metadata.editRate = ReadRate(element, "EditRate", document, where);
    metadata.hasVersionNumber = element.Child("VersionNumber") != nullptr;
    metadata.mainSoundConfiguration = element.ChildText("MainSoundConfiguration").value_or("");
    if (const std::optional<std::string> rate = element.ChildText("MainSoundSampleRate")) {
        metadata.mainSoundSampleRate = ParseEditRate(*rate);
    }
    metadata.storedArea = ReadArea(element, "MainPictureStoredArea");
    metadata.activeArea = ReadArea(element, "MainPictureActiveArea");
    if (const XmlElement* list = element.Child("ExtensionMetadataList")) {
        for (const XmlElement* extension : list->Children("ExtensionMetadata")) {
            ExtensionMetadata entry;
            entry.scope = extension->Attribute("scope").value_or("");
            entry.name = extension->ChildText("Name").value_or("");
            if (const XmlElement* properties = extension->Child("PropertyList")) {
                for (const XmlElement* property : properties->Children("Property")) {
                    entry.properties.emplace_back(property->ChildText("Name").value_or(""),
                                                  property->ChildText("Value").value_or(""));
                }
            }
            metadata.extensions.push_back(std::move(entry));
        }
    }
    return metadata;
}

}  // namespace

std::optional<EditRate> ParseEditRate(const std::string& text) {
    const auto space = text.find(' ');
    if (space == std::string::npos) {
        return std::nullopt;
    }
    const auto numerator = ParseNumber<std::int64_t>(text.substr(0, space));
    const auto denominator = ParseNumber<std::int64_t>(text.substr(space + 1));
    if (!numerator || !denominator || *numerator <= 0 || *denominator <= 0) {
        return std::nullopt;
    }
    return EditRate{*numerator, *denominator};
}

std::optional<base::Standard> StandardOfNamespace(DocumentKind kind, std::string_view namespaceUri) {
    for (const base::Standard standard : {base::Standard::Interop, base::Standard::Smpte}) {
        if (NamespaceOf(standard, kind) == namespaceUri) {
            return standard;
        }
    }
    return std::nullopt;
}

std::optional<base::Standard> StandardOfDocument(const std::filesystem::path& path, DocumentKind kind) {
    std::string error;
    const std::optional<XmlElement> root = ReadXmlFile(path, error);
    if (!root || root->localName != RootName(kind)) {
        return std::nullopt;
    }
    return StandardOfNamespace(kind, root->namespaceUri);
}

std::optional<AssetMap> ReadAssetMap(const std::filesystem::path& path, const std::string& name,
                                     base::Standard standard, Findings& findings) {
    const std::optional<Document> document = ReadRoot(path, name, DocumentKind::AssetMap, standard, findings);
    if (!document) {
        return std::nullopt;
    }
    const XmlElement& root = document->root;
    AssetMap map;
    map.id = ReadId(root, *document, "the asset map");
    if (const auto volumes = ReadCount(root, "VolumeCount", *document, "the asset map's"); volumes && *volumes != 1) {
        findings.Warning(NoteCode::MalformedDocument, name,
                         "VolumeCount is " + std::to_string(*volumes) + "; only single-volume packages are checked");
    }
    const XmlElement* list = root.Child("AssetList");
    if (list == nullptr) {
        document->Structure(NoteCode::MalformedDocument, "the asset map has no AssetList");
        return map;
    }
    std::vector<std::string> ids;
    for (const XmlElement* element : list->Children("Asset")) {
        AssetMapAsset asset;
        asset.id = ReadId(*element, *document, "an asset");
        const std::string where = asset.id.empty() ? std::string("an asset") : "asset urn:uuid:" + asset.id;
        asset.packingList = element->ChildText("PackingList").value_or("false") == "true";
        const XmlElement* chunks = element->Child("ChunkList");
        const std::vector<const XmlElement*> chunkList =
            chunks == nullptr ? std::vector<const XmlElement*>{} : chunks->Children("Chunk");
        if (chunkList.size() != 1) {
            findings.Error(NoteCode::MalformedDocument, name,
                           where + " has " + std::to_string(chunkList.size()) + " chunks, expected one");
            continue;
        }
        const XmlElement& chunk = *chunkList.front();
        asset.path = chunk.ChildText("Path").value_or("");
        if (asset.path.empty()) {
            findings.Error(NoteCode::MalformedDocument, name, where + " has no Path");
            continue;
        }
        if (const auto length = ReadCount(chunk, "Length", *document, where)) {
            asset.length = static_cast<std::uint64_t>(*length);
        }
        if (const auto offset = ReadCount(chunk, "Offset", *document, where); offset && *offset != 0) {
            findings.Error(NoteCode::MalformedDocument, name,
                           where + " starts at Offset " + std::to_string(*offset) + ", expected 0");
        }
        if (const auto volume = ReadCount(chunk, "VolumeIndex", *document, where); volume && *volume != 1) {
            findings.Error(NoteCode::MalformedDocument, name,
                           where + " lies on volume " + std::to_string(*volume) + ", expected 1");
        }
        ids.push_back(asset.id);
        map.assets.push_back(std::move(asset));
    }
    CheckDuplicates(ids, name, findings);
    return map;
}

void CheckVolumeIndex(const std::filesystem::path& path, const std::string& name, base::Standard standard,
                      Findings& findings) {
    const std::optional<Document> document = ReadRoot(path, name, DocumentKind::VolumeIndex, standard, findings);
    if (!document) {
        return;
    }
    const std::optional<std::string> index = document->root.ChildText("Index");
    if (index != "1" && (!document->schemaChecked || (index && IsOfForm(ValueForm::PositiveInteger, *index)))) {
        findings.Error(NoteCode::MalformedDocument, name,
                       "the volume index gives Index '" + index.value_or("") + "', expected 1");
    }
}

std::optional<PackingList> ReadPackingList(const std::filesystem::path& path, const std::string& name,
                                           base::Standard standard, Findings& findings) {
    const std::optional<Document> document = ReadRoot(path, name, DocumentKind::PackingList, standard, findings);
    if (!document) {
        return std::nullopt;
    }
    const XmlElement& root = document->root;
    const packaging::DocumentTable& table = packaging::DocumentTableOf(standard);
    PackingList list;
    list.file = name;
    list.id = ReadId(root, *document, "the packing list");
    list.annotationText = root.ChildText("AnnotationText");
    const XmlElement* assets = root.Child("AssetList");
    if (assets == nullptr) {
        document->Structure(NoteCode::MalformedDocument, "the packing list has no AssetList");
        return list;
    }
    std::vector<std::string> ids;
    for (const XmlElement* element : assets->Children("Asset")) {
        PackingListAsset asset;
        asset.id = ReadId(*element, *document, "an asset");
        const std::string where = asset.id.empty() ? std::string("an asset") : "asset urn:uuid:" + asset.id;
        asset.hash = element->ChildText("Hash").value_or("");
        asset.type = element->ChildText("Type").value_or("");
        if (const auto size = ReadCount(*element, "Size", *document, where)) {
            asset.size = static_cast<std::uint64_t>(*size);
        } else {
            document->Structure(NoteCode::MalformedDocument, where + " has no Size");
        }
        if (asset.type != table.pictureType && asset.type != table.soundType && asset.type != table.playlistType) {
            findings.Warning(NoteCode::UnknownAssetType, name,
                             where + " has the Type '" + asset.type + "', none of the " +
                                 std::string(base::StandardName(standard)) + " picture, sound or playlist types");
        }
        ids.push_back(asset.id);
        list.assets.push_back(std::move(asset));
    }
    CheckDuplicates(ids, name, findings);
    return list;
}

std::optional<CompositionPlaylist> ReadPlaylist(const std::filesystem::path& path, const std::string& name,
                                                base::Standard standard, Findings& findings) {
    const std::optional<Document> document =
        ReadRoot(path, name, DocumentKind::CompositionPlaylist, standard, findings);
    if (!document) {
        return std::nullopt;
    }
    const XmlElement& root = document->root;
    CompositionPlaylist playlist;
    playlist.file = name;
    playlist.id = ReadId(root, *document, "the playlist");
    playlist.annotationText = root.ChildText("AnnotationText");
    playlist.contentTitle = root.ChildText("ContentTitleText").value_or("");
    if (const XmlElement* kind = root.Child("ContentKind")) {
        playlist.contentKind = kind->text;
        playlist.standardContentKind =
            kind->Attribute("scope").value_or(std::string(kStandardContentScope)) == kStandardContentScope;
    }
    const XmlElement* reels = root.Child("ReelList");
    if (reels == nullptr) {
        document->Structure(NoteCode::MalformedDocument, "the playlist has no ReelList");
        return playlist;
    }
    for (const XmlElement* reelElement : reels->Children("Reel")) {
        PlaylistReel reel;
        reel.id = ReadId(*reelElement, *document, "a reel");
        const XmlElement* assets = reelElement->Child("AssetList");
        if (assets == nullptr) {
            document->Structure(NoteCode::MalformedDocument, "reel urn:uuid:" + reel.id + " has no AssetList");
            continue;
        }
        for (const XmlElement& element : assets->children) {
            if (element.localName == "MainPicture" || element.localName == "MainSound") {
                PlaylistTrack track;
                ReadTrack(element, *document, track);
                reel.tracks.push_back(std::move(track));
            } else if (element.localName == "MainMarkers") {
                reel.markers = ReadMarkers(element, *document);
            } else if (element.localName == "CompositionMetadataAsset" &&
                       element.namespaceUri == kCompositionMetadataNamespace) {
                reel.metadata = ReadMetadata(element, *document);
            }
        }
        playlist.reels.push_back(std::move(reel));
    }
    return playlist;
}

}  // namespace vantrel::verify
