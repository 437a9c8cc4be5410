#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Uuid.h"
#include "packaging/PackageInfo.h"
#include "packaging/PackagingSources.h"
#include "packaging/TrackInfo.h"

// What the packaging tests share: temporary directories, files, independent tools (sha1sum,
// xmllint) and a small DOM reader that knows nothing of our writer's layout.
#include "support/ChildProcess.h"
#include "support/InstalledProgram.h"
#include "support/SharedDirectory.h"
#include "support/TempDirectory.h"

namespace vantrel::packaging::test {

using testsupport::HaveProgram;
using testsupport::ProcessResult;
using testsupport::RunProgram;
using testsupport::SharedDirectory;
using testsupport::TempDirectory;

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
/// Deterministic bytes, different for different seeds.
std::string PatternBytes(std::size_t size, unsigned seed);
/// Text with LF line ends (a CR before an LF is dropped first) given CR LF line ends.
std::string WithCrlf(std::string_view text);

/// SHA-1 of a file by sha1sum: hexadecimal, and Base64 of the raw digest (sha1sum, xxd -r -p, base64).
std::string Sha1HexOf(const std::filesystem::path& path);
std::string Sha1Base64Of(const std::filesystem::path& path);

/// The shared folder (SharedDirectory()) with the Interop schemas and the peers' fixtures; empty when it is
/// absent.
std::filesystem::path SharedDir();
/// What xmllint reports against the named schema of the shared folder, apart from its
/// "validates" line and its notes about skipped imports. Empty means the document validates.
std::vector<std::string> SchemaProblems(const std::string& schema, const std::filesystem::path& document);

/// An identifier from its 36-character text.
base::Uuid UuidFromText(std::string_view text);
/// Sources that hand out the given identifiers in order (and fail the test beyond them) and a
/// clock that starts at `start` and advances one second per reading.
PackagingSources FixedSources(std::vector<base::Uuid> ids, std::chrono::system_clock::time_point start);
/// 2014-03-07T16:05:09Z.
std::chrono::system_clock::time_point GoldenMoment();

/// Wide path text and file-system paths, through UTF-8 so that every character survives.
std::wstring Wide(const std::filesystem::path& path);
std::filesystem::path FsPath(const std::wstring& path);

/// The golden identifiers: packing list, playlist, reel, asset map; and the two track assets.
inline constexpr const char* kPklId = "10000000-0000-4000-8000-000000000001";
inline constexpr const char* kCplId = "20000000-0000-4000-8000-000000000002";
inline constexpr const char* kReelId = "30000000-0000-4000-8000-000000000003";
inline constexpr const char* kAssetMapId = "40000000-0000-4000-8000-000000000004";
inline constexpr const char* kPictureId = "a0000000-0000-4000-8000-00000000000a";
inline constexpr const char* kSoundId = "b0000000-0000-4000-8000-00000000000b";
/// FixedSources with the four document identifiers above, from GoldenMoment().
PackagingSources GoldenSources();

/// A package directory as the passes leave it: the track files in place and the descriptions the
/// writer receives. Picture: 1998 x 1080, 24 1, 48 frames; sound: 24 1, 48000 Hz, 24 bits, stereo,
/// 47 edit units. A description stays zero when its track is absent.
struct TestPackage {
    std::filesystem::path directory;
    packaging::PackageInfo info;
    packaging::PictureTrackInfo picture{};
    packaging::SoundTrackInfo sound{};

    std::filesystem::path FileOf(const std::wstring& name) const { return directory / FsPath(name); }
    std::filesystem::path PictureFile() const { return FileOf(info.pictureTracks.begin()->second); }
    std::filesystem::path SoundFile() const { return FileOf(info.soundTracks.begin()->second); }
};
/// Makes parent/name and the track files named from the title derived from it.
TestPackage MakePackage(const std::filesystem::path& parent, const std::wstring& name, bool video, bool audio,
                        std::string_view pictureBytes, std::string_view soundBytes);
/// The golden package's track file bytes (tests/data/packaging).
std::string GoldenPictureBytes();
std::string GoldenSoundBytes();

/// An element as a namespace-aware parser sees it: whitespace between elements is not content.
struct XmlNode {
    std::string namespaceUri;
    std::string name;
    std::string text;  // the text content of an element without child elements
    std::vector<XmlNode> children;

    /// The only child of that name; fails the test when there is none or more than one.
    const XmlNode& Child(std::string_view childName) const;
    const XmlNode* Find(std::string_view childName) const;
    std::vector<const XmlNode*> All(std::string_view childName) const;
    std::string Text(std::string_view childName) const { return Child(childName).text; }
    std::vector<std::string> ChildNames() const;
};

/// Parses an XML file with Xerces-C (its own initialisation, no validation); text is UTF-8.
XmlNode ReadXmlDocument(const std::filesystem::path& path);

struct PklEntry {
    std::string id;
    const XmlNode* node;
    std::string hash;
    std::uint64_t size;
    std::string type;
    std::string originalFileName;  // empty when absent
};
std::vector<PklEntry> PklEntries(const XmlNode& packingList);

struct AssetMapEntry {
    std::string id;
    bool packingList;
    std::string path;
    std::uint64_t offset;
    std::uint64_t length;
};
std::vector<AssetMapEntry> AssetMapEntries(const XmlNode& assetMap);

}  // namespace vantrel::packaging::test
