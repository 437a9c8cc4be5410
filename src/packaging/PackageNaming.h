#pragma once
#include <cstddef>
#include <string>

#include "base/Standard.h"
#include "base/Uuid.h"

// The names of a package and of the files in it. All files lie directly in the package directory,
// under names of the characters every volume and server takes (ASCII letters, digits, ".", "_", "-").
namespace vantrel::packaging {

/// The package title derived from the package directory's path: its last component (what follows
/// the last "/" or "\"; "." when the path ends in a separator), with every ".", every space, CR, LF
/// and TAB, and every character XML 1.0 cannot carry replaced by "_". "Trailer 2.dcp" gives
/// "Trailer_2_dcp".
std::wstring PackageTitle(const std::wstring& directoryPath);

/// The most characters of a track file's stem: its names stay at most 87 characters, well within
/// the 100 that asset map paths allow.
inline constexpr std::size_t kMaxTrackFileStem = 40;

/// The stem of the track files' names, taken from the title. A title of at most kMaxTrackFileStem
/// ASCII letters, digits, "_" and "-" is the stem as it is. Any other is transliterated to ASCII,
/// spaces become "_", every character but those is dropped, runs of "_" become one, "_" and "-"
/// are trimmed from both ends, and the result is cut to kMaxTrackFileStem characters (and trimmed
/// again): "Café (Director's Cut)" gives "Cafe_Directors_Cut". It may be empty.
std::wstring TrackFileStem(const std::wstring& title);

/// TrackFileStem(title) + "_" + text form of the asset id + "_video.mxf".
std::wstring PictureTrackFileName(const std::wstring& title, const base::Uuid& assetId);
/// TrackFileStem(title) + "_" + text form of the asset id + "_audio.mxf".
std::wstring SoundTrackFileName(const std::wstring& title, const base::Uuid& assetId);

/// "CPL_" + text form of the playlist's id + ".xml".
std::wstring CplFileName(const base::Uuid& cplId);
/// "PKL_" + text form of the packing list's id + ".xml".
std::wstring PklFileName(const base::Uuid& pklId);
/// The asset map's name: "ASSETMAP" in Interop, "ASSETMAP.xml" in SMPTE (ST 429-9).
std::wstring AssetMapFileName(base::Standard standard);
/// The volume index's name: "VOLINDEX" in Interop, "VOLINDEX.xml" in SMPTE.
std::wstring VolumeIndexFileName(base::Standard standard);

/// directory + "/" + name: the path of a file of the package.
std::wstring PackageFilePath(const std::wstring& directory, const std::wstring& name);

}  // namespace vantrel::packaging
