// The verifier on a package exported through the plug-in and on one another tool made: neither
// has an error. Then copies of ours, each damaged in one way, each give exactly the findings that
// damage causes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "verify/PackageVerifier.h"
#include "verify/VerifierFixture.h"
#include "verify/VerifyTestSupport.h"

namespace vantrel::verify::test {
namespace {

namespace fs = std::filesystem;

class PackageVerifierTest : public VerifierTest {};

TEST_F(PackageVerifierTest, OurExportHasNoFinding) {
    const VerificationResult result = PackageVerifier(ExportedPackage()).Verify();
    EXPECT_TRUE(result.notes.empty()) << Describe(result.notes);
    ASSERT_EQ(result.pictures.size(), 1u);
    EXPECT_EQ(result.pictures[0].frameBytes.size(), 24u);
    EXPECT_EQ(result.pictures[0].frameBudget, 1302083u);
    EXPECT_EQ(result.bytesRead, fs::file_size(PackageFile(ExportedPackage(), "_video.mxf")) +
                                    fs::file_size(PackageFile(ExportedPackage(), "_audio.mxf")) +
                                    fs::file_size(PackageFile(ExportedPackage(), "CPL_", true)));
}

// Made by another tool, signed, with a Hash in its playlist: no error; its signatures verify, though
// its signer's certificates have expired since. Its codestreams carry 2 guard bits, which is worth a
// warning and no more.
TEST_F(PackageVerifierTest, OtherToolsPackageHasNoError) {
    const fs::path package = fs::path(VANTREL_SHARED_DIR) / "fixtures" / "interop-package";
    if (!fs::exists(package)) {
        GTEST_SKIP() << "no fixture package at " << package << " (the shared folder is absent)";
    }
    const VerificationResult result = PackageVerifier(package).Verify();
    EXPECT_FALSE(result.HasErrors()) << Describe(result.notes);
    EXPECT_THAT(Kinds(result.notes), testing::ElementsAre("warning ExpiredCertificate", "warning ExpiredCertificate",
                                                          "warning NonconformingCodestream"))
        << Describe(result.notes);
    ASSERT_EQ(result.pictures.size(), 1u);
    EXPECT_EQ(result.pictures[0].frameBytes.size(), 24u);
}

TEST_F(PackageVerifierTest, ADirectoryWithoutPackage) {
    TempDirectory empty;
    const VerificationResult result = PackageVerifier(empty.Path()).Verify();
    EXPECT_THAT(Kinds(result.notes), testing::ElementsAre("error MissingDocument", "error MissingDocument"))
        << Describe(result.notes);
}

// A codestream with COM marker segments after its SIZ, `bytes` of them in all: larger, with every
// component as it was.
std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> codestream, std::size_t bytes) {
    const std::size_t sizEnd = 4 + (codestream[4] << 8 | codestream[5]);
    std::vector<std::uint8_t> comments;
    while (comments.size() < bytes) {
        const std::size_t length = 65535;
        comments.insert(comments.end(), {0xff, 0x64, 0xff, 0xff, 0x00, 0x01});
        comments.resize(comments.size() + length - 4, 'x');
    }
    codestream.insert(codestream.begin() + static_cast<std::ptrdiff_t>(sizEnd), comments.begin(), comments.end());
    return codestream;
}

// A codestream of exactly `size` bytes: COM marker segments after its SIZ make up the difference.
std::vector<std::uint8_t> PaddedTo(std::vector<std::uint8_t> codestream, std::size_t size) {
    const std::size_t sizEnd = 4 + (codestream[4] << 8 | codestream[5]);
    std::vector<std::uint8_t> comments;
    for (std::size_t missing = size - codestream.size(); missing > 0;) {
        // A segment is 6 to 65537 bytes; the last but one leaves the last at least 6.
        const std::size_t segment = missing <= 65537 ? missing : std::min<std::size_t>(65537, missing - 6);
        const std::size_t length = segment - 2;
        comments.insert(comments.end(), {0xff, 0x64, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length & 0xff), 0x00, 0x01});
        comments.resize(comments.size() + segment - 6, 'x');
        missing -= segment;
    }
    codestream.insert(codestream.begin() + static_cast<std::ptrdiff_t>(sizEnd), comments.begin(), comments.end());
    return codestream;
}

// Rewrites the picture track file with the codestreams of the frames that `change` is given
// changed, and the package's digests to match.
void ChangeFrames(const fs::path& package,
                  const std::function<void(std::int64_t, std::vector<std::uint8_t>&)>& change) {
    const fs::path path = PackageFile(package, "_video.mxf");
    const fs::path copy = package / "original.mxf.tmp";
    fs::rename(path, copy);
    {
        const mxf::MxfReader reader(copy.string());
        mxf::PictureTrackParameters parameters;
        parameters.storedWidth = reader.Description().picture.storedWidth;
        parameters.storedHeight = reader.Description().picture.storedHeight;
        parameters.assetId = *reader.Description().assetId;
        mxf::J2kTrackFileWriter writer(path.string(), parameters);
        for (std::int64_t frame = 0; frame < reader.FrameCount(); ++frame) {
            std::vector<std::uint8_t> codestream = reader.ReadFrame(frame);
            change(frame, codestream);
            writer.WriteFrame(codestream.data(), codestream.size());
        }
        writer.Finish();
    }
    fs::remove(copy);
    Repack(package);
}

void ChangeFrame(const fs::path& package, std::int64_t target,
                 const std::function<void(std::vector<std::uint8_t>&)>& change) {
    ChangeFrames(package, [&](std::int64_t frame, std::vector<std::uint8_t>& codestream) {
        if (frame == target) {
            change(codestream);
        }
    });
}

// Every frame `size` bytes: at 24 frames per second, 1276041 bytes are 244.9999 Mbit/s.
std::function<void(const fs::path&)> EveryFrameOf(std::size_t size) {
    return [size](const fs::path& package) {
        ChangeFrames(package, [size](std::int64_t, std::vector<std::uint8_t>& codestream) {
            codestream = PaddedTo(std::move(codestream), size);
        });
    };
}

void ReplaceEverywhere(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadText(path);
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    WriteText(path, text);
}

// The track files under the names that "title_<id>_video.mxf" gives, in every document.
void RenameTrackFiles(const fs::path& package, const std::string& title) {
    for (const std::string suffix : {"_video.mxf", "_audio.mxf"}) {
        const fs::path file = PackageFile(package, suffix);
        const std::string name = file.filename().string();
        const std::string renamed = title + name.substr(name.size() - suffix.size() - 37);
        fs::rename(file, package / renamed);
        for (const fs::path& document :
             {package / "ASSETMAP", PackageFile(package, "PKL_", true), PackageFile(package, "CPL_", true)}) {
            ReplaceEverywhere(document, name, renamed);
        }
    }
    Repack(package);
}

void OversizeFrame(const fs::path& package) {
    ChangeFrame(package, 3, [](std::vector<std::uint8_t>& codestream) {
        codestream = Padded(std::move(codestream), 1302083 - codestream.size() + 1000);
    });
}

// The first TLM record's tile-part length, one more than the tile-part has.
void MisstateTileLength(const fs::path& package) {
    ChangeFrame(package, 2, [](std::vector<std::uint8_t>& codestream) {
        for (std::size_t at = 2; at + 4 < codestream.size(); at += 2 + (codestream[at + 2] << 8 | codestream[at + 3])) {
            if (codestream[at] == 0xFF && codestream[at + 1] == 0x55) {
                const std::size_t lastLengthByte = at + 6 + 2 + 3;  // Ztlm, Stlm, then Ttlm (2) and Ptlm (4)
                ++codestream[lastLengthByte];
                return;
            }
        }
        FAIL() << "no TLM marker segment";
    });
}

void ChangeSoundBitDepth(const fs::path& package) {
    // The WaveAudioDescriptor's QuantizationBits item: tag 3d.01, length 4, 24.
    const fs::path sound = PackageFile(package, "_audio.mxf");
    ReplaceInFile(sound, std::string("\x3d\x01\x00\x04\x00\x00\x00\x18", 8),
                  std::string("\x3d\x01\x00\x04\x00\x00\x00\x10", 8));
    Repack(package);
}

void EditPlaylist(const fs::path& package, const std::string& from, const std::string& to) {
    const fs::path cpl = PackageFile(package, "CPL_", true);
    std::string text = ReadText(cpl);
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    WriteText(cpl, text);
    Repack(package);
}

// `depth` elements, each inside the one before.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

const DamageCase kDamages[] = {
    {"ChangedByteInTrackFile",
     [](const fs::path& package) {
         const fs::path picture = PackageFile(package, "_video.mxf");
         std::string bytes = ReadText(picture);
         bytes[16384 + 5000] = static_cast<char>(bytes[16384 + 5000] ^ 0x5a);  // inside frame 0's tile data
         WriteText(picture, bytes);
     },
     {"error MismatchedHash"}},
    {"TruncatedTrackFile",
     [](const fs::path& package) {
         const fs::path picture = PackageFile(package, "_video.mxf");
         fs::resize_file(picture, fs::file_size(picture) / 2);
     },
     {"error MismatchedChunkLength", "error MismatchedHash", "error MismatchedSize", "error TruncatedTrackFile"}},
    {"MissingAsset",
     [](const fs::path& package) { fs::remove(PackageFile(package, "_audio.mxf")); },
     {"error MissingAsset"}},
    {"AssetMapPathOutsideTheVolume",
     [](const fs::path& package) {
         const std::string name = PackageFile(package, "_audio.mxf").filename().string();
         ReplaceInFile(package / "ASSETMAP", "<Path>" + name, "<Path>../" + name);
     },
     {"error UnsafeAssetPath", "warning UnlistedFile"}},
    {"AssetLinkedOutsideTheVolume",
     [](const fs::path& package) {
         const fs::path sound = PackageFile(package, "_audio.mxf");
         const fs::path outside = package.parent_path() / sound.filename();
         fs::rename(sound, outside);
         fs::create_symlink(outside, sound);
     },
     {"error UnsafeAssetPath", "warning UnlistedFile"}},
    {"PlaylistDurationLongerThanTrackFile",
     [](const fs::path& package) {
         EditPlaylist(package, "<IntrinsicDuration>24<", "<IntrinsicDuration>30<");
         EditPlaylist(package, "<Duration>24<", "<Duration>30<");
     },
     {"error MismatchedIntrinsicDuration", "error MismatchedIntrinsicDuration"}},
    {"PlaylistDurationPastIntrinsicDuration",
     [](const fs::path& package) { EditPlaylist(package, "<Duration>24<", "<Duration>25<"); },
     {"error OverlongDuration", "error OverlongDuration"}},
    {"OversizedFrame", OversizeFrame, {"error OversizedFrame"}},
    {"MisstatedTileLength", MisstateTileLength, {"error NonconformingCodestream"}},
    {"SoundOfWrongBitDepth", ChangeSoundBitDepth, {"error MismatchedBlockAlign", "error UnsupportedBitDepth"}},
    {"DocumentNotWellFormed",
     [](const fs::path& package) { EditPlaylist(package, "</ReelList>", "</ReelLst>"); },
     {"error MalformedDocument", "warning UnreferencedAsset", "warning UnreferencedAsset"}},
    {"DocumentNestedTooDeep",
     [](const fs::path& package) {
         EditPlaylist(package, "<RatingList/>", "<RatingList>" + Nested(10000) + "</RatingList>");
     },
     {"error MalformedDocument", "warning UnreferencedAsset", "warning UnreferencedAsset"}},
    {"ForeignNamespace",
     [](const fs::path& package) {
         ReplaceInFile(PackageFile(package, "PKL_", true), "PROTO-ASDCP-PKL-20040311#", "PROTO-ASDCP-PKL-20040312#");
     },
     {"error UnexpectedNamespace"}},
    {"LongOddTitleInTheNames",
     [](const fs::path& package) {
         RenameTrackFiles(package, "Caf\xc3\xa9 \xce\xa9 (Director's Cut): * ? \" | TheFilm_FTR-1_F_EN-XX_US-13_51");
     },
     {"error NonportableAssetPath", "error NonportableAssetPath", "error OverlongAssetPath",
      "error OverlongAssetPath"}},
    {"PortableNamesOf100Characters",
     [](const fs::path& package) { RenameTrackFiles(package, std::string(100 - 47, 'x')); },
     {}},
    {"PathOfElevenSegments",
     [](const fs::path& package) {
         const fs::path sound = PackageFile(package, "_audio.mxf");
         const std::string name = sound.filename().string();
         fs::create_directories(package / "a/b/c/d/e/f/g/h/i/j");
         fs::rename(sound, package / "a/b/c/d/e/f/g/h/i/j" / name);
         ReplaceInFile(package / "ASSETMAP", "<Path>" + name, "<Path>a/b/c/d/e/f/g/h/i/j/" + name);
     },
     {"error OverlongAssetPath"}},
    {"ReelShorterThanASecond",
     [](const fs::path& package) { EditPlaylist(package, "<Duration>24<", "<Duration>23<"); },
     {"error ShortReel"}},
    {"FramesAtTheSafeAverage", EveryFrameOf(1276041), {}},
    {"FramesAboveTheSafeAverage", EveryFrameOf(1276042), {"warning ExcessiveAverageBitRate"}},
    {"JournalOfAnInterruptedExport",
     [](const fs::path& package) {
         fs::create_directory(package / ".vantrel-dcp-resume");
         WriteText(package / ".vantrel-dcp-resume" / "journal",
                   "vantrel-dcp export journal\nsetting.version=0\nframes=240\n"
                   "picture-id=11111111-2222-4333-8444-555555555555\nsound-id=11111111-2222-4333-8444-555555555556\n"
                   "playlist-id=11111111-2222-4333-8444-555555555557\n"
                   "packing-list-id=11111111-2222-4333-8444-555555555558\npicture-file=a_video.mxf\n"
                   "sound-file=a_audio.mxf\nframes-written=24\n");
     },
     {"error InterruptedExport"}},
    {"UnreadableJournal",
     [](const fs::path& package) {
         fs::create_directory(package / ".vantrel-dcp-resume");
         WriteText(package / ".vantrel-dcp-resume" / "journal", "vantrel-dcp export journal\nframes=many\n");
     },
     {"error InterruptedExport"}},
    {"PlaylistPlaysAnUnknownAsset",
     [](const fs::path& package) {
         const std::string name = PackageFile(package, "_audio.mxf").filename().string();
         const std::string id = name.substr(name.size() - 10 - 36, 36);
         EditPlaylist(package, "<Id>urn:uuid:" + id, "<Id>urn:uuid:00000000-0000-4000-8000-000000000000");
     },
     {"error MissingAsset", "warning UnreferencedAsset"}},
};

// One test over the whole table, so that one export serves every case.
TEST_F(PackageVerifierTest, EachDamageGivesItsOwnFindings) {
    ExpectEachDamagesFindings(ExportedPackage(), "Verify Me", kDamages);
}

}  // namespace
}  // namespace vantrel::verify::test
