// Our track files read by readers that share no code with us: ffprobe and ffmpeg (libavformat's MXF
// demuxer, libavcodec's JPEG 2000 decoder) and mediainfo. Each test skips, saying why, when its
// program or the fixtures are missing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "mxf/J2kMxfFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

// Writes track files through the exporter's writers and compares what outside programs report or
// decode from them with the input and with fixed expectations. WritePicture and WriteSound turn
// reference codestreams and samples into a finished file in a temporary directory; a test passes
// its path to a program and examines the output, for which KeyValues and ValueOf parse ffprobe's
// text. This check must be a macro used directly in a test body, because GTEST_SKIP returns from
// the function it stands in and from a helper would leave only the helper. It also has to come
// before `*reference` is used, which needs the directory to have been found.
#define VANTREL_REQUIRE(condition, reason) \
    if (!(condition)) {                    \
        GTEST_SKIP() << reason;            \
    }

// "key=value" lines.
std::map<std::string, std::string> KeyValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first '=', so a value may contain more of them; lines without one are
        // ignored. A repeated key keeps its last value, so the properties of two streams would run
        // together here.
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// A missing key comes back as readable text such as "(missing width)", so the comparison fails
// with the key's name in its message instead of ending the test.
std::string ValueOf(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? "(missing " + key + ")" : found->second;
}

// Stores the three reference codestreams in order, one per frame, and returns the path of the
// finished file.
std::filesystem::path WritePicture(const TempDirectory& dir, const std::filesystem::path& reference) {
    const auto path = dir / "picture.mxf";
    // The aspect ratio comes first, and the height stands before the width at the end.
    packaging::PictureTrackInfo info{
        2048.0f / 1080.0f, 24, 1, 3, ParseUuid("11111111-2222-3333-4444-555555555555"), 1080, 2048};
    mxf::J2kMxfFileWriter writer(path.wstring(), info);
    std::int32_t frame = 0;
    for (const char* name : {"f01.j2c", "f02.j2c", "f03.j2c"}) {
        const Bytes codestream = ReadFile(reference / "j2c" / name);
        writer.WriteFrame(codestream.data(), frame++, static_cast<std::uint32_t>(codestream.size()));
    }
    // The programs must not see the file earlier: until Finish has run, it lacks its index and
    // footer.
    writer.Finish();
    return path;
}

// `rate` is in edit units per second over a denominator of 1. Samples are 24-bit, hence channels *
// 3 bytes for each sample frame.
std::filesystem::path WriteSound(const TempDirectory& dir, const Bytes& samples, std::int64_t rate,
                                 std::int32_t channels) {
    const auto path = dir / "sound.mxf";
    packaging::SoundTrackInfo info{
        rate, 1, 48000, 1, 24, 0, 0, ParseUuid("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), channels, channels * 3};
    mxf::PcmMxfFileWriter writer(path.wstring(), info);
    std::int32_t frame = 0;
    // Cuts the samples into edit units; only the last piece may be shorter, which is the one place
    // where the writer accepts it. At 24/1 in stereo a piece is 2000 * 6 = 12000 bytes.
    for (std::size_t at = 0; at < samples.size(); at += writer.FrameCapacity()) {
        const std::size_t size = std::min<std::size_t>(writer.FrameCapacity(), samples.size() - at);
        writer.WriteFrame(samples.data() + at, frame++, static_cast<std::uint32_t>(size));
    }
    writer.Finish();
    return path;
}

TEST(IndependentReaders, FfprobeSeesOneJpeg2000StreamOfThreeFrames) {
    const auto reference = ReferenceDirectory();
    VANTREL_REQUIRE(reference, "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the codestreams are there");
    VANTREL_REQUIRE(HaveProgram("ffprobe"), "ffprobe is not installed (Debian package ffmpeg)");
    TempDirectory dir;
    const auto path = WritePicture(dir, *reference);
    // -count_frames makes ffprobe read the stream and count, so nb_read_frames does not rest on a
    // duration stated in the header. Without the wrappers the output is bare key=value lines, as
    // KeyValues expects.
    const ProcessResult probe = RunProgram({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                            "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames",
                                            "-of", "default=noprint_wrappers=1", path.string()});
    ASSERT_EQ(probe.status, 0) << probe.err;
    // The tool can report errors and still exit with 0, so its error output must be empty as well.
    EXPECT_EQ(probe.err, "");
    const auto values = KeyValues(probe.out);
    EXPECT_EQ(ValueOf(values, "codec_type"), "video");
    EXPECT_EQ(ValueOf(values, "codec_name"), "jpeg2000");
    EXPECT_EQ(ValueOf(values, "width"), "2048");
    EXPECT_EQ(ValueOf(values, "height"), "1080");
    EXPECT_EQ(ValueOf(values, "r_frame_rate"), "24/1");
    EXPECT_EQ(ValueOf(values, "nb_read_frames"), "3");
    // Asked separately because KeyValues would hide a second stream by overwriting the first. With
    // p=0 each stream prints only its index, so one stream gives exactly "0" and a line end.
    const ProcessResult streams =
        RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=index", "-of", "csv=p=0", path.string()});
    EXPECT_EQ(streams.out, "0\n") << "exactly one stream";
}

TEST(IndependentReaders, FfmpegDecodesEveryPictureFrame) {
    const auto reference = ReferenceDirectory();
    VANTREL_REQUIRE(reference, "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the codestreams are there");
    VANTREL_REQUIRE(HaveProgram("ffmpeg"), "ffmpeg is not installed (Debian package ffmpeg)");
    TempDirectory dir;
    const auto path = WritePicture(dir, *reference);
    // framemd5 decodes each frame and prints one line per decoded frame.
    const ProcessResult decoded =
        RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path.string(), "-f", "framemd5", "-"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.err, "");
    int frames = 0;
    std::istringstream lines(decoded.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Header lines of framemd5 start with '#'; each other line that is not empty adds 1 to the
        // count.
        frames += !line.empty() && line[0] != '#';
    }
    EXPECT_EQ(frames, 3);
    // The same pictures as asdcplib's file decodes to.
    const ProcessResult theirs = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i",
                                             (*reference / "interop_j2k_24.mxf").string(), "-f", "framemd5", "-"});
    // Keeps only the text after the last comma, the digest, so that timestamps and other columns
    // do not take part in the comparison.
    auto hashes = [](const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l[0] != '#') {
                result.push_back(l.substr(l.rfind(',') + 1));
            }
        }
        return result;
    };
    // Comparing the lists checks the number and order of the pictures along with their content.
    EXPECT_EQ(hashes(decoded.out), hashes(theirs.out));
}

// One WAV file under the reference directory and how it is written. `frames` counts edit units,
// not samples; for one second of sound it equals `rate`.
struct SoundCase {
    const char* wav;
    std::int64_t rate;
    std::int32_t channels;
    int frames;
};

// GoogleTest finds this by argument-dependent lookup and prints the case readably instead of as
// raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.wav << " at " << c.rate; }

class SoundReaders : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundReaders, FfmpegExtractsTheInputSamples) {
    const auto reference = ReferenceDirectory();
    VANTREL_REQUIRE(reference, "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the WAV files are there");
    VANTREL_REQUIRE(HaveProgram("ffmpeg"), "ffmpeg is not installed (Debian package ffmpeg)");
    const SoundCase& c = GetParam();
    const Bytes samples = WavSamples(*reference / c.wav);
    TempDirectory dir;
    const auto path = WriteSound(dir, samples, c.rate, c.channels);
    const auto raw = dir / "extracted.raw";
    // Raw s24le output has no header, and pcm_s24le is the sample format already in the file, so
    // the extracted bytes can be compared directly with the WAV file's samples.
    const ProcessResult extracted = RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-i", path.string(), "-map",
                                                "0:a:0", "-c:a", "pcm_s24le", "-f", "s24le", raw.string()});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(extracted.err, "");
    const Bytes got = ReadFile(raw);
    EXPECT_EQ(got.size(), samples.size());
    // Compared as a bool so that a mismatch does not print the contents of the buffers; the size
    // check before it tells lost data from altered data.
    EXPECT_TRUE(got == samples) << "extracted PCM differs from the input samples";
    const ProcessResult probe =
        RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,channels,sample_rate", "-of",
                    "default=noprint_wrappers=1", path.string()});
    const auto values = KeyValues(probe.out);
    EXPECT_EQ(ValueOf(values, "codec_name"), "pcm_s24le");
    EXPECT_EQ(ValueOf(values, "channels"), std::to_string(c.channels));
    EXPECT_EQ(ValueOf(values, "sample_rate"), "48000");
}

TEST_P(SoundReaders, MediainfoSeesOpAtomOfTheRightDuration) {
    const auto reference = ReferenceDirectory();
    VANTREL_REQUIRE(reference, "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the WAV files are there");
    VANTREL_REQUIRE(HaveProgram("mediainfo"), "mediainfo is not installed (Debian package mediainfo)");
    const SoundCase& c = GetParam();
    TempDirectory dir;
    const auto path = WriteSound(dir, WavSamples(*reference / c.wav), c.rate, c.channels);
    const ProcessResult general = RunProgram(
        {"mediainfo", "--Inform=General;%Format%|%Format_Profile%|%Format_Settings%|%Duration%", path.string()});
    ASSERT_EQ(general.status, 0) << general.err;
    // The duration is in milliseconds: 24 edit units at 24/1 and 25 at 25/1 both last 1000, so one
    // expectation serves both cases.
    EXPECT_EQ(general.out, "MXF|OP-Atom|Closed / Complete|1000\n");
    const ProcessResult audio = RunProgram(
        {"mediainfo", "--Inform=Audio;%Format%|%Channel(s)%|%SamplingRate%|%BitDepth%|%FrameCount%", path.string()});
    EXPECT_EQ(audio.out, "PCM|" + std::to_string(c.channels) + "|48000|24|" + std::to_string(c.frames) + "\n");
}

// Test names are chosen by channel count alone and must be unique within the suite, so a further
// case with either layout needs a naming rule that tells it apart.
INSTANTIATE_TEST_SUITE_P(IndependentReaders, SoundReaders,
                         ::testing::Values(SoundCase{"stereo_48k24.wav", 24, 2, 24},
                                           SoundCase{"six_48k24.wav", 25, 6, 25}),
                         [](const auto& info) { return info.param.channels == 2 ? "Stereo24" : "FivePointOne25"; });

TEST(IndependentReaders, MediainfoSeesTheOpAtomPictureFile) {
    const auto reference = ReferenceDirectory();
    VANTREL_REQUIRE(reference, "fixtures/interop-reference not found (VANTREL_SHARED_DIR): the codestreams are there");
    VANTREL_REQUIRE(HaveProgram("mediainfo"), "mediainfo is not installed (Debian package mediainfo)");
    TempDirectory dir;
    const auto path = WritePicture(dir, *reference);
    const ProcessResult general =
        RunProgram({"mediainfo", "--Inform=General;%Format%|%Format_Profile%|%Format_Settings%|%Duration%|%FrameRate%",
                    path.string()});
    ASSERT_EQ(general.status, 0) << general.err;
    // Three frames at 24 a second last 0.125 s, reported as 125 milliseconds.
    EXPECT_EQ(general.out, "MXF|OP-Atom|Closed / Complete|125|24.000\n");
    const ProcessResult video =
        RunProgram({"mediainfo", "--Inform=Video;%Format%|%Format_Profile%|%Width%|%Height%|%FrameCount%|%BitDepth%",
                    path.string()});
    EXPECT_EQ(video.out, "JPEG 2000|D-Cinema 2k|2048|1080|3|12\n");
    // mediainfo names the writer from our identification set, not asdcplib's.
    const ProcessResult summary = RunProgram({"mediainfo", path.string()});
    // mediainfo pads its labels to a fixed column, so the run of spaces is part of the text
    // searched for.
    EXPECT_NE(summary.out.find("Writing application                      : Vantrel DCP"), std::string::npos)
        << summary.out;
    EXPECT_EQ(summary.out.find("asdcp"), std::string::npos) << summary.out;
}

}  // namespace
}  // namespace vantrel::mxf::test
