#pragma once
#include <string>

#include "base/Standard.h"
#include "base/Uuid.h"

// The names of a package and of the files in it. All files lie directly in the package directory.
namespace vantrel::packaging {

/// The package title derived from the package directory's path: its last component (what follows
/// the last "/" or "\"; "." when the path ends in a separator), with every ".", every space, CR, LF
/// and TAB, and every character XML 1.0 cannot carry replaced by "_". "Trailer 2.dcp" gives
/// "Trailer_2_dcp".
std::wstring PackageTitle(const std::wstring& directoryPath);

/// title + "_" + text form of the asset id + "_video.mxf".
std::wstring PictureTrackFileName(const std::wstring& title, const base::Uuid& assetId);
/// title + "_" + text form of the asset id + "_audio.mxf".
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
