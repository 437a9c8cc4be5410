// Our SMPTE track files read by readers that share no code with us: asdcplib's tools (asdcp-info,
// asdcp-unwrap, klvwalk), ffmpeg and mediainfo; and, put in the place of the SMPTE fixture package's
// track files, judged whole by dcpverify, ClairMeta and dcp_inspect. Each test skips, saying why, when
// a program, a judge or a fixture is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "base/MemoryStream.h"
#include "j2k/J2kFrameEncoder.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/MxfReader.h"
#include "mxf/PcmTrackFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body.
// Inside a helper it would end the helper and let the test run on.
#define VANTREL_REQUIRE(condition, reason) \
    if (!(condition)) {                    \
        GTEST_SKIP() << reason;            \
    }

// Runs a judge of the shared directory with the arguments that follow; skips the test when it is not built.
#define VANTREL_RUN_JUDGE(result, judge, ...)                                        \
    const ProcessResult result = RunJudge(judge, {__VA_ARGS__});                     \
    if (result.status == kJudgeNotBuilt) {                                           \
        GTEST_SKIP() << judge << " is not built in " << SharedDirectory() / "judges" \
                     << " (run its setup): " << result.err;                          \
    }

// Binary mode writes the bytes untranslated, so digests and sizes taken from the file match the
// buffer. Truncation matters when a package's XML is rewritten in place: a shorter text leaves no
// tail of the old one.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The lines of `text` that match `pattern`, each as its first group.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        // A search, not a full match: a pattern without anchors may hit anywhere in the line. A
        // line adds at most one entry however often the pattern occurs in it, so the size of the
        // result counts lines. The pattern needs a group, because group 1 is what gets stored.
        if (std::regex_search(line, match, expression)) {
            found.push_back(match[1]);
        }
    }
    return found;
}

// Takes the first line holding the label, with leading spaces allowed: "  StoredWidth: 2048" gives
// "2048". A missing label yields a text such as "(no StoredWidth)", so the failed comparison names
// what was absent. The label goes into the regular expression unescaped and must hold no special
// characters.
std::string ValueOf(const std::string& text, const std::string& label) {
    const std::vector<std::string> found = Matches(text, "^ *" + label + ": (.*)$");
    return found.empty() ? "(no " + label + ")" : found.front();
}

// Three frames of ffmpeg's moving gradients at 4096 x 2160, compressed by our encoder.
std::vector<Bytes> FourKCodestreams(const TempDirectory& dir) {
    const auto raw = dir / "pattern.raw";
    const ProcessResult made =
        RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i", "gradients=s=4096x2160:r=24", "-frames:v",
                    "3", "-pix_fmt", "rgba64le", "-f", "rawvideo", raw.string()});
    // A failure here does not stop the function. The caller's check for three codestreams ends the
    // test when too few frames come back.
    EXPECT_EQ(made.status, 0) << made.err;
    const j2k::EncoderSettings settings{4096, 2160, 1, 1, 54, 250, false, false, false, 24, 1, 3};
    j2k::J2kFrameEncoder encoder(settings);
    // rgba64le holds four 16-bit components, 8 bytes a pixel, so a frame takes 4096 * 2160 * 8 =
    // 70,778,880 bytes, or 35,389,440 samples in the buffer below.
    const std::size_t frameBytes = 4096 * 2160 * 8;
    std::ifstream in(raw, std::ios::binary);
    std::vector<std::uint16_t> samples(frameBytes / 2);
    std::vector<Bytes> codestreams;
    // A short read sets the stream's fail state and ends the loop, so a truncated last frame is
    // dropped and not encoded with stale samples from the frame before.
    while (in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(frameBytes))) {
        // A new stream for each frame keeps the codestreams apart. The bytes are copied out before
        // the stream goes out of scope.
        base::MemoryStream stream;
        encoder.Encode(samples.data(), frameBytes, &stream);
        codestreams.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Length());
    }
    // Three raw frames take 212,336,640 bytes, and nothing reads them after this point.
    std::filesystem::remove(raw);
    return codestreams;
}

// Keeps the codestreams next to the path of the file made from them, so that a reader's extracted
// frames can be compared with the input byte for byte.
struct PictureFile {
    std::filesystem::path path;
    std::vector<Bytes> codestreams;
};

// The 4K branch needs ffmpeg to make its frames. The 2K branch dereferences ReferenceDirectory()
// without a check, so the caller must have made sure that it has a value.
PictureFile WriteSmptePicture(const TempDirectory& dir, bool fourK) {
    PictureFile file{dir / (fourK ? "picture4k.mxf" : "picture2k.mxf"), {}};
    if (fourK) {
        file.codestreams = FourKCodestreams(dir);
    } else {
        // The order of the names is the order of the frames in the track file, and the tests
        // compare extracted frames by that index.
        for (const char* name : {"f01.j2c", "f02.j2c", "f03.j2c"}) {
            file.codestreams.push_back(ReadFile(*ReferenceDirectory() / "j2c" / name));
        }
    }
    PictureTrackParameters parameters;
    // The stored size is set here by hand and must agree with the codestreams chosen above.
    parameters.storedWidth = fourK ? 4096 : 2048;
    parameters.storedHeight = fourK ? 2160 : 1080;
    // The test expects asdcp-info to print this same UUID, so the two literals must change
    // together.
    parameters.assetId = ParseUuid("11111111-2222-3333-4444-555555555555");
    parameters.standard = base::Standard::Smpte;
    J2kTrackFileWriter writer(file.path.string(), parameters);
    for (const Bytes& codestream : file.codestreams) {
        writer.WriteFrame(codestream.data(), codestream.size());
    }
    // Finish comes before the path is handed back, so no reader opens the file while frames are
    // still being added.
    writer.Finish();
    return file;
}

// The parameter is true for the 4K picture and false for the 2K one.
class SmptePictureReaders : public ::testing::TestWithParam<bool> {};

// Writes one file, then has each reader open it on its own: asdcplib's tools for metadata, KLV
// layout and frames, ffmpeg for demuxing and decoding, mediainfo for its summary. An ASSERT guards
// the steps whose output later lines rely on; the other checks use EXPECT, so one run reports
// several differences.
TEST_P(SmptePictureReaders, AsdcplibFfmpegAndMediainfoReadIt) {
    const bool fourK = GetParam();
    VANTREL_REQUIRE(ReferenceDirectory(),
                    "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the codestreams are there");
    VANTREL_REQUIRE(HaveProgram("ffmpeg") && HaveProgram("mediainfo"),
                    "ffmpeg or mediainfo is not installed (Debian packages ffmpeg, mediainfo)");
    TempDirectory dir;
    const PictureFile file = WriteSmptePicture(dir, fourK);
    // The loops below index three codestreams, so the test must stop here if there are fewer.
    ASSERT_EQ(file.codestreams.size(), 3u);
    const std::string path = file.path.string();

    // The macro declares a constant named by its first argument in the test's own scope, so each
    // judge run needs a different name.
    VANTREL_RUN_JUDGE(info, "asdcp-info", "-i", "-d", "-c", path);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("SMPTE 429 file essence type is JPEG 2000 pictures, (3 edit units)."), std::string::npos)
        << info.out;
    EXPECT_EQ(ValueOf(info.out, "Label Set Type"), "SMPTE");
    EXPECT_EQ(ValueOf(info.out, "AssetUUID"), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(ValueOf(info.out, "CompanyName"), "Vantrel");
    EXPECT_EQ(ValueOf(info.out, "StoredWidth"), fourK ? "4096" : "2048");
    // JPEG 2000 marks its 2K digital cinema profile with 3 and its 4K profile with 4.
    EXPECT_EQ(ValueOf(info.out, "Rsize"), fourK ? "4" : "3");
    EXPECT_EQ(ValueOf(info.out, "ContainerDuration"), "3");
    // The two labels differ in their last byte alone, 03 for 2K and 04 for 4K.
    EXPECT_EQ(ValueOf(info.out, "PictureEssenceCoding"), fourK ? "060e2b34.04010109.04010202.03010104 (ST-429-4-4K)"
                                                               : "060e2b34.04010109.04010202.03010103 (ST-429-4-2K)");
    // A tool may complain and still exit with 0, so its error output must be empty as well.
    EXPECT_EQ(info.err, "");

    VANTREL_RUN_JUDGE(walk, "klvwalk", path);
    ASSERT_EQ(walk.status, 0) << walk.err;
    // Offset 0x4000 is 16384. Searching for offset and key together checks where the partition
    // starts as well as that it exists.
    EXPECT_NE(walk.out.find("@0x00004000: 060e2b34.02050101.0d010201.01030400"), std::string::npos)
        << "the body partition at byte 16384";
    EXPECT_EQ(Matches(walk.out, "(JPEG2000Essence)").size(), 3u);

    // The last argument is a prefix: the tool adds a six-digit number from zero and the extension,
    // as in frame_000000.j2c.
    VANTREL_RUN_JUDGE(unwrap, "asdcp-unwrap", path, (dir / "frame_").string());
    ASSERT_EQ(unwrap.status, 0) << unwrap.err;
    for (std::size_t i = 0; i < 3; ++i) {
        // Comparing inside EXPECT_TRUE keeps the codestreams' bytes out of the failure message,
        // which names the frame instead.
        EXPECT_TRUE(ReadFile(dir / ("frame_00000" + std::to_string(i) + ".j2c")) == file.codestreams[i])
            << "frame " << i;
    }

    // ffmpeg's demuxer hands on the same codestreams, and its decoder takes the first.
    const ProcessResult copied = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-c:v",
                                             "copy", "-f", "image2", (dir / "copied_%d.j2c").string()});
    ASSERT_EQ(copied.status, 0) << copied.err;
    for (std::size_t i = 0; i < 3; ++i) {
        // ffmpeg's image2 output numbers its files from 1, so frame 0 is in copied_1.j2c.
        EXPECT_TRUE(ReadFile(dir / ("copied_" + std::to_string(i + 1) + ".j2c")) == file.codestreams[i])
            << "frame " << i;
    }
    const ProcessResult decoded =
        RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-f", "framemd5", "-"});
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    // With "-v error" ffmpeg prints nothing but errors, so any text here means the decoder
    // objected, even if the exit status is 0.
    EXPECT_EQ(decoded.err, "");
    // framemd5 prints a line for each decoded frame, starting with the stream index and ending in
    // the hash. Its header lines start with "#" and do not match, so one match means one decoded
    // frame.
    EXPECT_EQ(Matches(decoded.out, "^0, .*, ([0-9a-f]{32})$").size(), 1u) << decoded.out;

    const ProcessResult media =
        RunProgram({"mediainfo", "--Inform=General;%Format%|%Format_Profile%|%Format_Settings%", path});
    EXPECT_EQ(media.out, "MXF|OP-Atom|Closed / Complete\n");
    const ProcessResult video =
        RunProgram({"mediainfo", "--Inform=Video;%Format%|%Format_Profile%|%Width%|%Height%|%FrameCount%", path});
    EXPECT_EQ(video.out, fourK ? "JPEG 2000|D-Cinema 4k|4096|2160|3\n" : "JPEG 2000|D-Cinema 2k|2048|1080|3\n");
}

INSTANTIATE_TEST_SUITE_P(SmpteReaders, SmptePictureReaders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FourK" : "TwoK"; });

// One second of a different tone on each channel, made by ffmpeg: interleaved 24-bit samples.
Bytes Tones(const TempDirectory& dir, std::int32_t channels) {
    std::string expressions;
    for (std::int32_t i = 0; i < channels; ++i) {
        // Channel i gets a tone of 300 + 110 * i Hz: 300 and 410 for stereo, up to 1070 for the
        // eighth channel. As no two channels are alike, swapped channels show up in the sample
        // comparison. aevalsrc takes "|" between the channels' expressions.
        expressions += (i > 0 ? "|" : "") + std::string("0.5*sin(2*PI*") + std::to_string(300 + 110 * i) + "*t)";
    }
    const auto raw = dir / "tones.raw";
    const ProcessResult made =
        RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                    "aevalsrc=" + expressions + ":s=48000:d=1", "-c:a", "pcm_s24le", "-f", "s24le", raw.string()});
    EXPECT_EQ(made.status, 0) << made.err;
    return ReadFile(raw);
}

// Cuts the interleaved samples into frames and writes them as 24-bit sound. Returns the path it
// was given, so a call can be used as an expression.
std::filesystem::path WriteSmpteSound(const std::filesystem::path& path, const Bytes& samples, std::int32_t channels,
                                      const Uuid& assetId) {
    SoundTrackParameters parameters;
    parameters.channelCount = channels;
    // A 24-bit sample takes 3 bytes, so six channels make blocks of 18 bytes.
    parameters.blockAlign = channels * 3;
    parameters.assetId = assetId;
    parameters.standard = base::Standard::Smpte;
    parameters.language = "en-US";
    PcmTrackFileWriter writer(path.string(), parameters);
    // Steps by the writer's own frame size in bytes, which must not be zero or the loop would not
    // advance. The last frame may be shorter, and the minimum keeps it inside the buffer. One
    // second of six channels is 864,000 bytes; the 24 edit units the test expects are 36,000 bytes
    // each.
    for (std::size_t at = 0; at < samples.size(); at += writer.FrameCapacity()) {
        writer.WriteFrame(samples.data() + at, std::min(writer.FrameCapacity(), samples.size() - at));
    }
    writer.Finish();
    return path;
}

struct SoundCase {
    std::int32_t channels;
    // The expected label symbols in file order: the soundfield group first, then the channels, so
    // there is one more entry than channels.
    std::vector<std::string> symbols;
    // Compared as exact text with mediainfo's channel layout.
    const char* mediainfoLayout;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it the struct would appear as raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.channels << " channels"; }

class SmpteSoundReaders : public ::testing::TestWithParam<SoundCase> {};

// Checks the same file at three depths: the sound descriptor's numbers, the channel labels in the
// header, and the samples themselves, which must come back unchanged from two independent readers.
TEST_P(SmpteSoundReaders, AsdcplibFfmpegAndMediainfoReadIt) {
    VANTREL_REQUIRE(HaveProgram("ffmpeg") && HaveProgram("mediainfo"),
                    "ffmpeg or mediainfo is not installed (Debian packages ffmpeg, mediainfo)");
    const SoundCase& c = GetParam();
    TempDirectory dir;
    const Bytes samples = Tones(dir, c.channels);
    // Rules out a short or failed ffmpeg run before anything is written: 288,000 bytes for 2
    // channels, 864,000 for 6 and 1,152,000 for 8.
    ASSERT_EQ(samples.size(), 48000u * 3 * static_cast<std::size_t>(c.channels));
    const std::string path = WriteSmpteSound(dir / "sound.mxf", samples, c.channels, Uuid{9}).string();

    VANTREL_RUN_JUDGE(info, "asdcp-info", "-i", "-d", path);
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("SMPTE 429 file essence type is PCM audio, (24 edit units)."), std::string::npos)
        << info.out;
    EXPECT_EQ(ValueOf(info.out, "Label Set Type"), "SMPTE");
    EXPECT_EQ(ValueOf(info.out, "ChannelCount"), std::to_string(c.channels));
    EXPECT_EQ(ValueOf(info.out, "ChannelFormat"), "4");
    EXPECT_EQ(ValueOf(info.out, "BlockAlign"), std::to_string(3 * c.channels));

    // The header dump shows the channel labels, in order, each with its channel and the language.
    VANTREL_RUN_JUDGE(header, "asdcp-info", "-H", path);
    ASSERT_EQ(header.status, 0) << header.err;
    // Comparing whole lists also fixes the number of lines: the assignment must appear exactly
    // once.
    EXPECT_EQ(Matches(header.out, "^ *ChannelAssignment = (.*)$"),
              std::vector<std::string>{"060e2b34.0401010b.04020210.03010400"});
    EXPECT_EQ(Matches(header.out, "^ *MCATagSymbol = (.*)$"), c.symbols);
    std::vector<std::string> channelIds;
    // Channel IDs count from 1. The soundfield group must show none, since the list has one entry
    // per channel.
    for (std::int32_t i = 1; i <= c.channels; ++i) {
        channelIds.push_back(std::to_string(i));
    }
    EXPECT_EQ(Matches(header.out, "^ *MCAChannelID = (.*)$"), channelIds);
    // The language is expected on the group too: for six channels that is seven language lines
    // against six channel IDs.
    EXPECT_EQ(Matches(header.out, "^ *RFC5646SpokenLanguage = (.*)$"),
              std::vector<std::string>(c.symbols.size(), "en-US"));

    VANTREL_RUN_JUDGE(walk, "klvwalk", path);
    ASSERT_EQ(walk.status, 0) << walk.err;
    EXPECT_EQ(Matches(walk.out, "(AudioChannelLabelSubDescriptor)").size(), static_cast<std::size_t>(c.channels));

    // asdcp-unwrap writes a WAV file holding exactly our samples.
    const auto wav = dir / "unwrapped.wav";
    VANTREL_RUN_JUDGE(unwrap, "asdcp-unwrap", path, wav.string());
    ASSERT_EQ(unwrap.status, 0) << unwrap.err;
    EXPECT_TRUE(WavSamples(wav) == samples) << "asdcp-unwrap's samples differ from those written";

    const auto extracted = dir / "extracted.raw";
    // The s24le output is bare samples without a header, in the layout of the input, so the file
    // can be compared directly.
    const ProcessResult ffmpeg = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-c:a",
                                             "pcm_s24le", "-f", "s24le", extracted.string()});
    ASSERT_EQ(ffmpeg.status, 0) << ffmpeg.err;
    EXPECT_TRUE(ReadFile(extracted) == samples) << "ffmpeg's samples differ from those written";

    const ProcessResult media =
        RunProgram({"mediainfo",
                    "--Inform=Audio;%Format%|%Channel(s)%|%ChannelLayout%|%SamplingRate%|%BitDepth%|%Language%", path});
    EXPECT_EQ(media.out, "PCM|" + std::to_string(c.channels) + "|" + c.mediainfoLayout + "|48000|24|en-US\n");
}

INSTANTIATE_TEST_SUITE_P(
    SmpteReaders, SmpteSoundReaders,
    ::testing::Values(SoundCase{2, {"sg51", "chL", "chR"}, "L R"},
                      SoundCase{6, {"sg51", "chL", "chR", "chC", "chLFE", "chLs", "chRs"}, "L R C LFE Ls Rs"},
                      // mediainfo names the side and rear surrounds by their labels' last bytes.
                      SoundCase{8,
                                {"sg71", "chL", "chR", "chC", "chLFE", "chLss", "chRss", "chLrs", "chRrs"},
                                "L R C LFE 03020107 03020108 03020109 0302010A"}),
    [](const auto& info) { return "Channels" + std::to_string(info.param.channels); });

// openssl's SHA-1 digest of the file, in base64 by coreutils.
std::string Sha1Base64(const std::filesystem::path& path) {
    // Each call has its own directory, so the fixed name "digest" cannot clash with another
    // call's.
    const TempDirectory dir;
    const ProcessResult digest =
        RunProgram({"openssl", "dgst", "-sha1", "-binary", "-out", dir.File("digest"), path.string()});
    EXPECT_EQ(digest.status, 0) << digest.err;
    const ProcessResult encoded = RunProgram({"base64", dir.File("digest")});
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    // Cuts the newline that base64 adds. A SHA-1 digest has 20 bytes, which gives 28 characters.
    return encoded.out.substr(0, encoded.out.find('\n'));
}

// Searching resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end. Text without
// a match stays as it is.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Bytes become characters one for one, so the string's size equals the file's size.
std::string ReadText(const std::filesystem::path& path) {
    const Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

// The SMPTE fixture package with our track files in the place of its own: the same asset UUIDs,
// frames and samples (for 2 and 8 channels, silence), and the digests and sizes of its packing list,
// playlist and asset map brought up to date.
std::filesystem::path PackageWithOurTrackFiles(const TempDirectory& dir, const std::filesystem::path& fixture,
                                               std::int32_t channels) {
    const auto package = dir / "package";
    std::filesystem::create_directory(package);
    std::filesystem::path cplName;
    std::filesystem::path pklName;
    for (const auto& entry : std::filesystem::directory_iterator(fixture)) {
        const std::string name = entry.path().filename().string();
        // Only the XML files are copied; both track files are written anew below under the
        // fixture's names.
        if (name.ends_with(".xml")) {
            std::filesystem::copy_file(entry.path(), package / name);
            // A copied file takes over the fixture's permissions. If the fixture is read-only,
            // rewriting the copies below would fail without this.
            std::filesystem::permissions(package / name, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
        if (name.starts_with("cpl_")) {
            cplName = name;
        } else if (name.starts_with("pkl_")) {
            pklName = name;
        }
    }
    const MxfReader video((fixture / "video.mxf").string());
    PictureTrackParameters picture;
    picture.storedWidth = video.Description().picture.storedWidth;
    picture.storedHeight = video.Description().picture.storedHeight;
    // The playlist, packing list and asset map refer to the track files by UUID, so the new files
    // must carry the old ones. The fixture must therefore have an asset ID, as this dereferences
    // it unchecked.
    picture.assetId = *video.Description().assetId;
    picture.standard = base::Standard::Smpte;
    {
        // The inner scope destroys the writer before the file is digested and measured.
        J2kTrackFileWriter writer((package / "video.mxf").string(), picture);
        for (std::int64_t i = 0; i < video.FrameCount(); ++i) {
            // The codestreams pass from reader to writer as they are, without being decoded or
            // compressed again.
            const Bytes frame = video.ReadFrame(i);
            writer.WriteFrame(frame.data(), frame.size());
        }
        writer.Finish();
    }
    const MxfReader audio((fixture / "audio.mxf").string());
    Bytes samples;
    for (std::int64_t i = 0; i < audio.FrameCount(); ++i) {
        const Bytes frame = audio.ReadFrame(i);
        samples.insert(samples.end(), frame.begin(), frame.end());
    }
    if (channels != 6) {
        // The division takes the fixture's sound to have six channels, and the multiplication
        // keeps its duration: 864,000 bytes become 288,000 zero bytes for 2 channels or 1,152,000
        // for 8.
        samples.assign(samples.size() / 6 * static_cast<std::size_t>(channels), 0);
    }
    WriteSmpteSound(package / "audio.mxf", samples, channels, *audio.Description().assetId);

    std::string cpl = ReadText(package / cplName);
    std::string pkl = ReadText(package / pklName);
    std::string assetMap = ReadText(package / "ASSETMAP.xml");
    for (const char* name : {"video.mxf", "audio.mxf"}) {
        // The old digest is computed from the fixture's file and then searched for as text, so no
        // XML has to be parsed.
        const std::string theirs = Sha1Base64(fixture / name);
        ReplaceAll(cpl, theirs, Sha1Base64(package / name));
        ReplaceAll(pkl, theirs, Sha1Base64(package / name));
        const std::string theirSize = std::to_string(std::filesystem::file_size(fixture / name));
        const std::string ourSize = std::to_string(std::filesystem::file_size(package / name));
        // The tags around the number keep it from matching the same digits elsewhere in the
        // document.
        ReplaceAll(pkl, "<Size>" + theirSize + "</Size>", "<Size>" + ourSize + "</Size>");
        ReplaceAll(assetMap, "<Length>" + theirSize + "</Length>", "<Length>" + ourSize + "</Length>");
    }
    // The order matters from here on. The playlist must be on disk before its digest goes into the
    // packing list, and the packing list must be complete before its size goes into the asset map.
    // The playlist's own size needs no update, because a 28-character digest replaced another of
    // equal length.
    WriteText(package / cplName, cpl);
    ReplaceAll(pkl, Sha1Base64(fixture / cplName), Sha1Base64(package / cplName));
    WriteText(package / pklName, pkl);
    // The packing list can change length when a track file's size gains or loses a digit, so its
    // entry in the asset map is updated too.
    ReplaceAll(assetMap, "<Length>" + std::to_string(std::filesystem::file_size(fixture / pklName)) + "</Length>",
               "<Length>" + std::to_string(pkl.size()) + "</Length>");
    WriteText(package / "ASSETMAP.xml", assetMap);
    return package;
}

// The parameter is the channel count of the package's sound track.
class SmptePackageJudges : public ::testing::TestWithParam<std::int32_t> {};

// Builds the package once and gives it to three judges in turn. For each, the exit status is
// checked together with the text of the report. The picture and sound come from the fixture, so
// ffmpeg is not needed here.
TEST_P(SmptePackageJudges, FindNoErrorInThePackage) {
    const auto fixture = SharedFixture("smpte-package");
    VANTREL_REQUIRE(fixture, "fixtures/smpte-package not found (VANTREL_SHARED_DIR): the package is there");
    VANTREL_REQUIRE(HaveProgram("openssl") && HaveProgram("base64"),
                    "openssl or base64 is not installed (Debian packages openssl, coreutils)");
    TempDirectory dir;
    const std::string package = PackageWithOurTrackFiles(dir, *fixture, GetParam()).string();

    VANTREL_RUN_JUDGE(verify, "dcpverify", package);
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    // The outer group captures the whole line, so a failure lists the messages themselves.
    // Warnings count as failures too.
    EXPECT_EQ(Matches(verify.out, "^((Error|Bv2.1 error|Warning): .*)$"), std::vector<std::string>{}) << verify.out;
    EXPECT_NE(verify.out.find("DCP verified OK."), std::string::npos) << verify.out;

    VANTREL_RUN_JUDGE(clairmeta, "clairmeta", "check", "-type", "dcp", package);
    EXPECT_EQ(clairmeta.status, 0) << clairmeta.err;
    // ClairMeta's report is read from its error output, not its standard output.
    EXPECT_NE(clairmeta.err.find("Status : Success"), std::string::npos) << clairmeta.err;
    EXPECT_EQ(clairmeta.err.find("Warning(s):"), std::string::npos) << clairmeta.err;

    VANTREL_RUN_JUDGE(inspect, "dcp_inspect", "--nh", package);
    EXPECT_EQ(inspect.status, 0) << inspect.out;
    // Leading spaces are allowed, so indented error lines are caught as well.
    EXPECT_EQ(Matches(inspect.out, "^ *(Error: .*)$"), std::vector<std::string>{}) << inspect.out;
    EXPECT_NE(inspect.out.find("Info: 0 Errors"), std::string::npos) << inspect.out;
}

// With 6 the fixture's own samples are used; 2 and 8 take the silent path and make the other two
// label sets go through the judges.
INSTANTIATE_TEST_SUITE_P(SmpteReaders, SmptePackageJudges, ::testing::Values(2, 6, 8),
                         [](const auto& info) { return "Channels" + std::to_string(info.param); });

}  // namespace
}  // namespace vantrel::mxf::test
