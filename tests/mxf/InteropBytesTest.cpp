// Interop track files with injected identifiers and clock are the same bytes, release after
// release: their SHA-1 digests (taken by sha1sum) are the ones recorded here. A change meant for the
// other standard that moves one Interop byte fails these tests; so does a new version number, which
// the identification set carries (record the new digests then).
#include <gtest/gtest.h>

#include "mxf/J2kMxfFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

WriterEnvironment FixedEnvironment() {
    WriterEnvironment environment;
    environment.newUuid = [counter = std::uint8_t{0}]() mutable {
        Uuid uuid{};
        uuid.fill(0x5a);
        uuid[15] = ++counter;
        return uuid;
    };
    environment.now = [] { return Timestamp{2026, 3, 14, 15, 9, 26, 133}; };
    return environment;
}

std::string Sha1Of(const std::filesystem::path& path) {
    const ProcessResult digest = RunProgram({"sha1sum", "--zero", path.string()});
    EXPECT_EQ(digest.status, 0) << digest.err;
    return digest.out.substr(0, 40);
}

TEST(InteropBytes, PictureFileIsUnchanged) {
    if (!HaveProgram("sha1sum")) {
        GTEST_SKIP() << "sha1sum is not installed (Debian package coreutils)";
    }
    TempDirectory dir;
    const auto path = dir / "picture.mxf";
    packaging::PictureTrackInfo info{2048.0f / 1080, 24,  1, 3, ParseUuid("11111111-2222-3333-4444-555555555555"),
                                     1080,           2048};
    {
        J2kTrackFileWriter writer(path.string(), ParametersOf(info), FixedEnvironment());
        for (std::size_t i = 0; i < 3; ++i) {
            const Bytes codestream = FakeCodestream(2048, 1080, 1000 * i);
            writer.WriteFrame(codestream.data(), codestream.size());
        }
        writer.Finish();
    }
    EXPECT_EQ(Sha1Of(path), "ad254c25612214fbbec0b1b1a442eff860c2607b");
}

TEST(InteropBytes, SoundFilesAreUnchanged) {
    if (!HaveProgram("sha1sum")) {
        GTEST_SKIP() << "sha1sum is not installed (Debian package coreutils)";
    }
    struct Case {
        std::int64_t rate;
        std::int32_t channels;
        const char* sha1;
    };
    const Case cases[] = {
        {24, 2, "a2dc59ce70383d7e5148c38a44daf18a4fcfc03f"},
        {25, 6, "86310283a3c2bbc8f24108ad7dce03ce1653e160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        TempDirectory dir;
        const auto path = dir / "sound.mxf";
        packaging::SoundTrackInfo info{
            c.rate,        1, 48000, 1, 24, 4, 0, ParseUuid("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), c.channels,
            c.channels * 3};
        {
            PcmTrackFileWriter writer(path.string(), ParametersOf(info), FixedEnvironment());
            Bytes samples(writer.FrameCapacity());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<std::uint8_t>(i * 7);
            }
            for (int frame = 0; frame < 3; ++frame) {
                writer.WriteFrame(samples.data(), samples.size());
            }
            writer.WriteFrame(samples.data(), static_cast<std::size_t>(c.channels) * 3 * 100);
            writer.Finish();
        }
        EXPECT_EQ(Sha1Of(path), c.sha1);
    }
}

}  // namespace
}  // namespace vantrel::mxf::test
