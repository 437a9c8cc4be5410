// The Interop packaging documents: asset map and volume index (PROTO-ASDCP-AM-20040311), packing
// list (PROTO-ASDCP-PKL-20040311) and composition playlist (PROTO-ASDCP-CPL-20040511).
#include "verify/PackageDocuments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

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

// Reads the document and checks its root's name and namespace; nothing when it is unusable.
std::optional<XmlElement> ReadRoot(const std::filesystem::path& path, const std::string& name,
                                   std::string_view rootName, std::string_view namespaceUri, Findings& findings) {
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
    if (root->namespaceUri != namespaceUri) {
        findings.Error(NoteCode::UnexpectedNamespace, name,
                       rootName.data() + std::string(" is in the namespace '") + root->namespaceUri +
                           "', expected the Interop namespace '" + std::string(namespaceUri) + "'");
    }
    return root;
}

// The Id child as a lower-case UUID; a missing or malformed one is a note and gives "".
std::string ReadId(const XmlElement& element, const std::string& file, const std::string& where, Findings& findings) {
    const std::optional<std::string> text = element.ChildText("Id");
    if (!text) {
        findings.Error(NoteCode::MalformedDocument, file, where + " has no Id");
        return {};
    }
    const std::optional<std::string> uuid = UuidOfUrn(*text);
    if (!uuid) {
        findings.Error(NoteCode::MalformedIdentifier, file,
                       where + " has the Id '" + *text + "', expected urn:uuid: and a UUID");
        return {};
    }
    return *uuid;
}

std::optional<std::int64_t> ReadCount(const XmlElement& element, std::string_view child, const std::string& file,
                                      const std::string& where, Findings& findings) {
    const std::optional<std::string> text = element.ChildText(child);
    if (!text) {
        return std::nullopt;
    }
    const auto value = ParseNumber<std::int64_t>(*text);
    if (!value || *value < 0) {
        findings.Error(NoteCode::MalformedDocument, file,
                       where + " " + std::string(child) + " is '" + *text + "', expected a whole number");
        return std::nullopt;
    }
    return value;
}

void CheckDuplicates(const std::vector<std::string>& ids, const std::string& file, Findings& findings) {
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        if (!id.empty() && !seen.insert(id).second) {
            findings.Error(NoteCode::DuplicateIdentifier, file, "two assets have the Id urn:uuid:" + id);
        }
    }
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

std::optional<AssetMap> ReadAssetMap(const std::filesystem::path& path, const std::string& name, Findings& findings) {
    const std::optional<XmlElement> root = ReadRoot(path, name, "AssetMap", kAssetMapNamespace, findings);
    if (!root) {
        return std::nullopt;
    }
    AssetMap map;
    map.id = ReadId(*root, name, "the asset map", findings);
    if (const auto volumes = ReadCount(*root, "VolumeCount", name, "the asset map's", findings);
        volumes && *volumes != 1) {
        findings.Warning(NoteCode::MalformedDocument, name,
                         "VolumeCount is " + std::to_string(*volumes) + "; only single-volume packages are checked");
    }
    const XmlElement* list = root->Child("AssetList");
    if (list == nullptr) {
        findings.Error(NoteCode::MalformedDocument, name, "the asset map has no AssetList");
        return map;
    }
    std::vector<std::string> ids;
    for (const XmlElement* element : list->Children("Asset")) {
        AssetMapAsset asset;
        asset.id = ReadId(*element, name, "an asset", findings);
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
        if (const auto length = ReadCount(chunk, "Length", name, where, findings)) {
            asset.length = static_cast<std::uint64_t>(*length);
        }
        if (const auto offset = ReadCount(chunk, "Offset", name, where, findings); offset && *offset != 0) {
            findings.Error(NoteCode::MalformedDocument, name,
                           where + " starts at Offset " + std::to_string(*offset) + ", expected 0");
        }
        if (const auto volume = ReadCount(chunk, "VolumeIndex", name, where, findings); volume && *volume != 1) {
            findings.Error(NoteCode::MalformedDocument, name,
                           where + " lies on volume " + std::to_string(*volume) + ", expected 1");
        }
        ids.push_back(asset.id);
        map.assets.push_back(std::move(asset));
    }
    CheckDuplicates(ids, name, findings);
    return map;
}

void CheckVolumeIndex(const std::filesystem::path& path, const std::string& name, Findings& findings) {
    const std::optional<XmlElement> root = ReadRoot(path, name, "VolumeIndex", kAssetMapNamespace, findings);
    if (root && root->ChildText("Index") != "1") {
        findings.Error(NoteCode::MalformedDocument, name,
                       "the volume index gives Index '" + root->ChildText("Index").value_or("") + "', expected 1");
    }
}

std::optional<PackingList> ReadPackingList(const std::filesystem::path& path, const std::string& name,
                                           Findings& findings) {
    const std::optional<XmlElement> root = ReadRoot(path, name, "PackingList", kPackingListNamespace, findings);
    if (!root) {
        return std::nullopt;
    }
    PackingList list;
    list.file = name;
    list.id = ReadId(*root, name, "the packing list", findings);
    const XmlElement* assets = root->Child("AssetList");
    if (assets == nullptr) {
        findings.Error(NoteCode::MalformedDocument, name, "the packing list has no AssetList");
        return list;
    }
    std::vector<std::string> ids;
    for (const XmlElement* element : assets->Children("Asset")) {
        PackingListAsset asset;
        asset.id = ReadId(*element, name, "an asset", findings);
        const std::string where = asset.id.empty() ? std::string("an asset") : "asset urn:uuid:" + asset.id;
        asset.hash = element->ChildText("Hash").value_or("");
        asset.type = element->ChildText("Type").value_or("");
        if (const auto size = ReadCount(*element, "Size", name, where, findings)) {
            asset.size = static_cast<std::uint64_t>(*size);
        } else {
            findings.Error(NoteCode::MalformedDocument, name, where + " has no Size");
        }
        if (asset.type != kPictureType && asset.type != kSoundType && asset.type != kPlaylistType &&
            asset.type != kSubtitleType && asset.type != kFontType) {
            findings.Warning(NoteCode::UnknownAssetType, name,
                             where + " has the Type '" + asset.type +
                                 "', none of the Interop picture, sound, playlist, subtitle or font types");
        }
        ids.push_back(asset.id);
        list.assets.push_back(std::move(asset));
    }
    CheckDuplicates(ids, name, findings);
    return list;
}

std::optional<CompositionPlaylist> ReadPlaylist(const std::filesystem::path& path, const std::string& name,
                                                Findings& findings) {
    const std::optional<XmlElement> root = ReadRoot(path, name, "CompositionPlaylist", kPlaylistNamespace, findings);
    if (!root) {
        return std::nullopt;
    }
    CompositionPlaylist playlist;
    playlist.file = name;
    playlist.id = ReadId(*root, name, "the playlist", findings);
    const XmlElement* reels = root->Child("ReelList");
    if (reels == nullptr) {
        findings.Error(NoteCode::MalformedDocument, name, "the playlist has no ReelList");
        return playlist;
    }
    for (const XmlElement* reelElement : reels->Children("Reel")) {
        PlaylistReel reel;
        reel.id = ReadId(*reelElement, name, "a reel", findings);
        const XmlElement* assets = reelElement->Child("AssetList");
        if (assets == nullptr) {
            findings.Error(NoteCode::MalformedDocument, name, "reel urn:uuid:" + reel.id + " has no AssetList");
            continue;
        }
        for (const XmlElement& element : assets->children) {
            const bool subtitle = element.localName == "MainSubtitle";
            if (element.localName != "MainPicture" && element.localName != "MainSound" && !subtitle) {
                continue;  // markers are not checked
            }
            PlaylistTrack track;
            track.picture = element.localName == "MainPicture";
            track.id = ReadId(element, name, "a " + element.localName, findings);
            const std::string where = element.localName + " urn:uuid:" + track.id;
            const std::optional<std::string> rate = element.ChildText("EditRate");
            track.editRate = rate ? ParseEditRate(*rate) : std::nullopt;
            if (!track.editRate) {
                findings.Error(
                    NoteCode::MalformedDocument, name,
                    where + " has the EditRate '" + rate.value_or("") + "', expected two numbers such as '24 1'");
            }
            if (const std::optional<std::string> frameRate = element.ChildText("FrameRate")) {
                track.frameRate = ParseEditRate(*frameRate);
            }
            track.intrinsicDuration = ReadCount(element, "IntrinsicDuration", name, where, findings);
            if (!track.intrinsicDuration) {
                findings.Error(NoteCode::MalformedDocument, name, where + " has no IntrinsicDuration");
            }
            track.entryPoint = ReadCount(element, "EntryPoint", name, where, findings).value_or(0);
            track.duration = ReadCount(element, "Duration", name, where, findings);
            track.hash = element.ChildText("Hash");
            track.language = element.ChildText("Language").value_or("");
            (subtitle ? reel.subtitles : reel.tracks).push_back(std::move(track));
        }
        playlist.reels.push_back(std::move(reel));
    }
    return playlist;
}

}  // namespace vantrel::verify
