#pragma once
// The Interop packaging documents as the verifier reads them: the asset map, the packing list and
// the composition playlist, each checked for its namespace, its identifiers and the elements the
// verifier needs. What cannot be read is a note, and the value is left out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "verify/Findings.h"

namespace vantrel::verify {

inline constexpr std::string_view kAssetMapNamespace = "http://www.digicine.com/PROTO-ASDCP-AM-20040311#";
inline constexpr std::string_view kPackingListNamespace = "http://www.digicine.com/PROTO-ASDCP-PKL-20040311#";
inline constexpr std::string_view kPlaylistNamespace = "http://www.digicine.com/PROTO-ASDCP-CPL-20040511#";

inline constexpr std::string_view kPictureType = "application/x-smpte-mxf;asdcpKind=Picture";
inline constexpr std::string_view kSoundType = "application/x-smpte-mxf;asdcpKind=Sound";
inline constexpr std::string_view kPlaylistType = "text/xml;asdcpKind=CPL";
inline constexpr std::string_view kSubtitleType = "text/xml;asdcpKind=Subtitle";
inline constexpr std::string_view kFontType = "application/ttf";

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
    std::vector<PackingListAsset> assets;
};

/// A rate as "numerator denominator".
struct EditRate {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    friend bool operator==(const EditRate&, const EditRate&) = default;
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
    std::string language = {};  ///< a MainSubtitle's Language; empty when not given

    /// The frames this track plays.
    std::int64_t PlayedDuration() const { return duration.value_or(intrinsicDuration.value_or(0) - entryPoint); }
};

struct PlaylistReel {
    std::string id;
    std::vector<PlaylistTrack> tracks;
    std::vector<PlaylistTrack> subtitles = {};  ///< its MainSubtitle assets
};

struct CompositionPlaylist {
    std::string file;
    std::string id;
    std::vector<PlaylistReel> reels;
};

/// "24 1" as a rate; nothing for anything else.
std::optional<EditRate> ParseEditRate(const std::string& text);

/// Reads the asset map `name` of the volume; nothing when it cannot be read at all.
std::optional<AssetMap> ReadAssetMap(const std::filesystem::path& path, const std::string& name, Findings& findings);
/// Reads the volume index and checks it names volume 1.
void CheckVolumeIndex(const std::filesystem::path& path, const std::string& name, Findings& findings);
std::optional<PackingList> ReadPackingList(const std::filesystem::path& path, const std::string& name,
                                           Findings& findings);
std::optional<CompositionPlaylist> ReadPlaylist(const std::filesystem::path& path, const std::string& name,
                                                Findings& findings);

}  // namespace vantrel::verify
