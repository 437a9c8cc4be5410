#pragma once
// The packaging documents of either standard as the verifier reads them: the asset map, the packing
// list and the composition playlist, each checked for its namespace, its identifiers and the
// elements the verifier needs; a SMPTE document also against its schema's structure. Namespaces and
// asset types come from the packaging's table of the package's standard. What cannot be read is a
// note, and the value is left out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Standard.h"
#include "verify/Findings.h"
#include "verify/SchemaRules.h"

namespace vantrel::verify {

struct AssetMapAsset {
    std::string id;  ///< the UUID in lower case, without urn:uuid:
    bool packingList = false;
    std::string path;
    std::optional<std::uint64_t> length;
};

struct AssetMap {
    std::string id;
    std::vector<AssetMapAsset> assets;
};

struct PackingListAsset {
    std::string id;
    std::string hash;  ///< Base64 as written
    std::optional<std::uint64_t> size;
    std::string type;
};

struct PackingList {
    std::string file;
    std::string id;
    std::optional<std::string> annotationText;
    std::vector<PackingListAsset> assets;
};

/// A rate as "numerator denominator".
struct EditRate {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    friend bool operator==(const EditRate&, const EditRate&) = default;

    /// "24 1".
    std::string Text() const { return std::to_string(numerator) + " " + std::to_string(denominator); }
};

/// A MainPicture or MainSound of a reel.
struct PlaylistTrack {
    bool picture = true;
    std::string id;
    std::optional<EditRate> editRate;
    std::optional<std::int64_t> intrinsicDuration;
    std::int64_t entryPoint = 0;
    std::optional<std::int64_t> duration;  ///< nothing: IntrinsicDuration - EntryPoint
    std::optional<std::string> hash;
    std::optional<EditRate> frameRate;
    std::optional<std::string> language;  ///< MainSound's

    /// The frames this track plays.
    std::int64_t PlayedDuration() const { return duration.value_or(intrinsicDuration.value_or(0) - entryPoint); }
};

/// A Marker of a reel's MainMarkers (SMPTE).
struct ReelMarkerEntry {
    std::string label;
    bool standardScope = true;  ///< the label is one of ST 429-7's, not of another scope
    std::int64_t offset = 0;
};

/// A reel's MainMarkers (SMPTE).
struct PlaylistMarkers {
    std::string id;
    std::optional<EditRate> editRate;
    std::optional<std::int64_t> intrinsicDuration;
    std::int64_t entryPoint = 0;
    std::optional<std::int64_t> duration;
    std::vector<ReelMarkerEntry> markers;
};

/// A width and height of the composition metadata.
struct PictureArea {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

/// An ExtensionMetadata of the composition metadata: its scope, Name and properties.
struct ExtensionMetadata {
    std::string scope;
    std::string name;
    std::vector<std::pair<std::string, std::string>> properties;  ///< Name and Value
};

/// The CompositionMetadataAsset of ST 429-16 (SMPTE).
struct CompositionMetadata {
    std::optional<EditRate> editRate;
    bool hasVersionNumber = false;
    std::string mainSoundConfiguration;
    std::optional<EditRate> mainSoundSampleRate;
    std::optional<PictureArea> storedArea;
    std::optional<PictureArea> activeArea;
    std::vector<ExtensionMetadata> extensions;
};

struct PlaylistReel {
    std::string id;
    std::vector<PlaylistTrack> tracks;
    std::optional<PlaylistMarkers> markers;
    std::optional<CompositionMetadata> metadata;
};

struct CompositionPlaylist {
    std::string file;
    std::string id;
    std::optional<std::string> annotationText;
    std::string contentTitle;
    std::string contentKind;
    bool standardContentKind = true;  ///< ContentKind without a scope of its own
    std::vector<PlaylistReel> reels;
};

/// "24 1" as a rate; nothing for anything else.
std::optional<EditRate> ParseEditRate(const std::string& text);

/// The standard whose namespace for documents of `kind` `namespaceUri` is; nothing for another.
std::optional<base::Standard> StandardOfNamespace(DocumentKind kind, std::string_view namespaceUri);

/// The standard a document's root element names by its namespace; nothing when the file cannot be
/// read or its namespace is neither standard's. Notes nothing.
std::optional<base::Standard> StandardOfDocument(const std::filesystem::path& path, DocumentKind kind);

/// Reads the asset map `name` of the volume, a package of `standard`; nothing when it cannot be read
/// at all.
std::optional<AssetMap> ReadAssetMap(const std::filesystem::path& path, const std::string& name,
                                     base::Standard standard, Findings& findings);
/// Reads the volume index and checks it names volume 1.
void CheckVolumeIndex(const std::filesystem::path& path, const std::string& name, base::Standard standard,
                      Findings& findings);
std::optional<PackingList> ReadPackingList(const std::filesystem::path& path, const std::string& name,
                                           base::Standard standard, Findings& findings);
std::optional<CompositionPlaylist> ReadPlaylist(const std::filesystem::path& path, const std::string& name,
                                                base::Standard standard, Findings& findings);

}  // namespace vantrel::verify
