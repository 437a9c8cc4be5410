// Failures as a table: every case raises a clear exception of its kind naming the file and the
// operation, nothing crashes, and nothing is reported as done.
#include <gtest/gtest.h>

#include <functional>

#include "base/FileError.h"
#include "mxf/Error.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/J2kTrackFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "mxf/PcmTrackFileWriter.h"
#include "support/MxfTestSupport.h"

namespace vantrel::mxf::test {
namespace {

// Provokes failures in the picture and sound writers and checks the exception that comes out: its
// class, the operation and path it carries, and the text of its message. Cases() builds the table,
// with RefusedPicture and RefusedSound making the rows for parameters refused on opening. The
// first test gives each row a new temporary directory, runs its action and sorts the result with
// IsKind and PathAndOperation; an action that returns normally fails its row. The second test
// holds the opposite side, the rates that must be accepted.
enum class Kind { Io, Argument, State };

// One row of the table. `operation` must equal the one the error carries and also stand in the
// message between ": " marks, while `reason` only has to occur somewhere in the message.
struct FailureCase {
    const char* name;
    Kind kind;
    const char* operation;
    const char* reason;  // a fragment of the message
    // Runs the failing call, given a directory to put files in; returns the path the error must name.
    std::function<std::string(const TempDirectory&)> action;
    // Rows that end with their action leave this false; the two helpers for refused parameters set
    // it.
    bool fileMustNotExist = false;  // refused before anything was created
};

// The defaults are a 2048 x 1080 track at 24/1 that the writer accepts, so a case passes only what
// it spoils: Picture(24, 0) keeps the size and breaks the denominator alone.
PictureTrackParameters Picture(std::int64_t rate = 24, std::int64_t denominator = 1, std::int64_t width = 2048,
                               std::int64_t height = 1080) {
    PictureTrackParameters parameters;
    parameters.editRateNumerator = rate;
    parameters.editRateDenominator = denominator;
    parameters.storedWidth = width;
    parameters.storedHeight = height;
    return parameters;
}

// The defaults are accepted: 2 channels of 3 bytes make a block align of 6, and 48000 / 24 = 2000
// sample frames of 6 bytes make an edit unit of 12000 bytes. The block align is not worked out
// from the channels, so a caller that changes one must pass the other; the case with 2 channels
// and a block align of 4 uses just that.
SoundTrackParameters Sound(std::int64_t rate = 24, std::int64_t denominator = 1, std::int64_t sampling = 48000,
                           std::int64_t samplingDenominator = 1, std::int32_t channels = 2, std::int32_t bits = 24,
                           std::int32_t blockAlign = 6) {
    SoundTrackParameters parameters;
    parameters.editRateNumerator = rate;
    parameters.editRateDenominator = denominator;
    parameters.samplingRateNumerator = sampling;
    parameters.samplingRateDenominator = samplingDenominator;
    parameters.channelCount = channels;
    parameters.bitsPerSample = bits;
    parameters.blockAlign = blockAlign;
    return parameters;
}

std::string PicturePath(const TempDirectory& dir) { return (dir / "picture.mxf").string(); }
std::string SoundPath(const TempDirectory& dir) { return (dir / "sound.mxf").string(); }

// Makes a row whose failing call is the constructor itself, and asks for the check that no file
// was left. The action runs long after this helper has returned, so it holds its own copy of the
// parameters; `name` and `reason` are kept as bare pointers and must outlive the table, as string
// literals do.
FailureCase RefusedPicture(const char* name, const char* reason, PictureTrackParameters parameters) {
    return {name,
            Kind::Argument,
            "open",
            reason,
            [parameters](const TempDirectory& dir) {
                J2kTrackFileWriter writer(PicturePath(dir), parameters);
                return PicturePath(dir);
            },
            true};
}

// The sound counterpart of RefusedPicture, under the same rules for what the row copies and what
// it only points to.
FailureCase RefusedSound(const char* name, const char* reason, SoundTrackParameters parameters) {
    return {name,
            Kind::Argument,
            "open",
            reason,
            [parameters](const TempDirectory& dir) {
                PcmTrackFileWriter writer(SoundPath(dir), parameters);
                return SoundPath(dir);
            },
            true};
}

// Builds the rows without running them. An action that needs a local of this function captures it
// by copy, because the local is gone when the test calls the action.
std::vector<FailureCase> Cases() {
    // The file cannot be created because its parent directory does not exist; this directory must
    // stay absent from the machine that runs the test.
    const std::string missingDirectory = "/nonexistent-vantrel-directory/track.mxf";
    return {
        // The file system.
        {"uncreatable path (picture)", Kind::Io, "create", "No such file or directory",
         [missingDirectory](const TempDirectory&) {
             J2kTrackFileWriter writer(missingDirectory, Picture());
             return missingDirectory;
         }},
        {"uncreatable path (sound, through the exporter)", Kind::Io, "create", "No such file or directory",
         [missingDirectory](const TempDirectory&) {
             // The last two values are the channel count and the bytes of one sample frame, 2 and
             // 2 * 3 = 6.
             packaging::SoundTrackInfo info{24, 1, 48000, 1, 24, 1, 0, Uuid{}, 2, 6};
             // The exporter's writer takes a wide path. This one is plain ASCII, so widening it
             // character by character keeps it intact.
             mxf::PcmMxfFileWriter writer(std::wstring(missingDirectory.begin(), missingDirectory.end()), info);
             return missingDirectory;
         }},
        {"a directory as the path", Kind::Io, "create", "Is a directory",
         [](const TempDirectory& dir) {
             // The temporary directory itself is given as the file to create, and opening a
             // directory for writing fails.
             J2kTrackFileWriter writer(dir.Path().string(), Picture());
             return dir.Path().string();
         }},
        {"/dev/full, a 1.3 MB frame", Kind::Io, "write", "No space left on device",
         [](const TempDirectory&) {
             // /dev/full opens like an ordinary file and answers writes with "no space left", so
             // the error belongs to writing and not to creating.
             J2kTrackFileWriter writer("/dev/full", Picture());
             const Bytes frame = FakeCodestream(2048, 1080, 1300000);
             try {
                 writer.WriteFrame(frame.data(), frame.size());
             } catch (...) {
                 // These checks look at the writer while the error is on its way out: a frame that
                 // failed to reach the disk is not counted, and the file can no longer be
                 // finished.
                 EXPECT_EQ(writer.FramesWritten(), 0u) << "the failed frame is not counted";
                 EXPECT_THROW(writer.Finish(), MxfStateError) << "no finishing after a failed write";
                 EXPECT_FALSE(writer.IsFinished());
                 // The MxfStateError from Finish has been caught and dealt with inside
                 // EXPECT_THROW, so the bare throw passes on the write error, which is the one the
                 // table judges.
                 throw;
             }
             return std::string("/dev/full");
         }},
        {"/dev/full, small frames, found at Finish", Kind::Io, "write", "No space left on device",
         [](const TempDirectory&) {
             PcmTrackFileWriter writer("/dev/full", Sound());
             // Full frames of silence, 12000 bytes each, are small next to the 1.3 MB picture
             // frame above; this row is about an error that comes to light only when the file is
             // completed.
             const Bytes samples(writer.FrameCapacity(), 0);
             for (int i = 0; i < 3; ++i) {
                 writer.WriteFrame(samples.data(), samples.size());
             }
             try {
                 writer.Finish();
             } catch (...) {
                 // A Finish that threw must not leave the writer claiming to be finished.
                 EXPECT_FALSE(writer.IsFinished());
                 throw;
             }
             return std::string("/dev/full");
         }},
        {"/dev/full through the exporter's picture writer", Kind::Io, "write", "No space left on device",
         [](const TempDirectory&) {
             // The height stands before the width in this struct, the reverse of Picture()'s
             // arguments.
             packaging::PictureTrackInfo info{2048.0f / 1080, 24, 1, 1, Uuid{}, 1080, 2048};
             mxf::J2kMxfFileWriter writer(L"/dev/full", info);
             const Bytes frame = FakeCodestream(2048, 1080, 1300000);
             // The exporter's interface also takes the frame's index, counted from 0, and a 32-bit
             // size.
             writer.WriteFrame(frame.data(), 0, static_cast<std::uint32_t>(frame.size()));
             return std::string("/dev/full");
         }},
        {"/dev/full through the exporter's sound writer, at Finish", Kind::Io, "write", "No space left on device",
         [](const TempDirectory&) {
             packaging::SoundTrackInfo info{25, 1, 48000, 1, 24, 1, 0, Uuid{}, 6, 18};
             mxf::PcmMxfFileWriter writer(L"/dev/full", info);
             const Bytes samples(writer.FrameCapacity(), 0);
             // One whole edit unit: 48000 / 25 = 1920 sample frames of 6 * 3 = 18 bytes, 34560
             // bytes in all.
             writer.WriteFrame(samples.data(), 0, writer.FrameCapacity());
             writer.Finish();
             return std::string("/dev/full");
         }},

        // Rates and sizes the format does not allow: refused before the file is created.
        RefusedPicture("picture at 23/1", "edit rate 23/1 is not one", Picture(23)),
        RefusedPicture("picture at 30000/1001", "edit rate 30000/1001", Picture(30000, 1001)),
        RefusedPicture("picture at 0/1", "edit rate 0/1", Picture(0)),
        RefusedPicture("picture at 24/0", "edit rate 24/0", Picture(24, 0)),
        RefusedPicture("picture at -24/1", "edit rate -24/1", Picture(-24)),
        RefusedPicture("picture 0 pixels wide", "picture size 0 x 1080", Picture(24, 1, 0, 1080)),
        RefusedPicture("picture beyond 4K", "picture size 4097 x 2160", Picture(24, 1, 4097, 2160)),
        RefusedSound("sound at 23.976/1", "edit rate 23976/1000", Sound(23976, 1000)),
        RefusedSound("sound at 12/1", "edit rate 12/1", Sound(12)),
        RefusedSound("sound sampled at 44100/1", "audio sampling rate 44100/1 is not 48000/1 or 96000/1",
                     Sound(24, 1, 44100)),
        RefusedSound("sound sampled at 48000/2", "audio sampling rate 48000/2", Sound(24, 1, 48000, 2)),
        RefusedSound("sound sampled at 48000/0", "audio sampling rate 48000/0", Sound(24, 1, 48000, 0)),
        RefusedSound("16-bit sound", "16-bit samples", Sound(24, 1, 48000, 1, 2, 16, 4)),
        RefusedSound("no channels", "channel count 0", Sound(24, 1, 48000, 1, 0, 24, 0)),
        RefusedSound("block align that does not fit the channels", "block align 4", Sound(24, 1, 48000, 1, 2, 24, 4)),

        // Frames the writer cannot take; nothing is written for them.
        {"empty picture frame", Kind::Argument, "write frame", "frame 0 is empty",
         [](const TempDirectory& dir) {
             J2kTrackFileWriter writer(PicturePath(dir), Picture());
             // The message counts frames from 0, so the first frame offered is "frame 0".
             writer.WriteFrame(nullptr, 0);
             return PicturePath(dir);
         }},
        {"first frame not a codestream", Kind::Argument, "write frame", "not a JPEG 2000 codestream",
         [](const TempDirectory& dir) {
             J2kTrackFileWriter writer(PicturePath(dir), Picture());
             // The start of a JFIF file: an image, but not a JPEG 2000 codestream, so the refusal
             // has to come from the content and not from an empty buffer.
             const Bytes jpeg{0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F'};
             try {
                 writer.WriteFrame(jpeg.data(), jpeg.size());
             } catch (...) {
                 // A refused argument, unlike a failed write, leaves the writer usable: the count
                 // stays at 0 and the next good frame becomes the first.
                 EXPECT_EQ(writer.FramesWritten(), 0u);
                 const Bytes good = FakeCodestream(2048, 1080);
                 writer.WriteFrame(good.data(), good.size());  // the writer goes on
                 EXPECT_EQ(writer.FramesWritten(), 1u);
                 throw;
             }
             return PicturePath(dir);
         }},
        {"codestream of another size", Kind::Argument, "write frame",
         "frame 0 is a 1998 x 1080 codestream, the track is 2048 x 1080",
         [](const TempDirectory& dir) {
             J2kTrackFileWriter writer(PicturePath(dir), Picture());
             // A well-formed codestream in which only the width disagrees with the track, so no
             // other check can be the one that refuses it.
             const Bytes flat = FakeCodestream(1998, 1080);
             writer.WriteFrame(flat.data(), flat.size());
             return PicturePath(dir);
         }},
        {"main header too large for the 16384-byte header", Kind::Argument, "write frame",
         "more than the 16384 the header reserves",
         [](const TempDirectory& dir) {
             J2kTrackFileWriter writer(PicturePath(dir), Picture());
             Bytes frame = FakeCodestream(2048, 1080);
             // A COD marker segment of 20000 bytes instead of 18.
             frame[53] = static_cast<std::uint8_t>(20000 >> 8);
             frame[54] = static_cast<std::uint8_t>(20000 & 0xff);
             // SOC takes 2 bytes and SIZ 49, so COD starts at 51, its big-endian length is at 53
             // and the 18 bytes that length covers end at 71. Inserting 20000 - 18 = 19982 zeros
             // there makes the segment as long as it now claims, and the markers after it are
             // still found. The main header grows from 78 to 20060 bytes, past the 16384 reserved.
             frame.insert(frame.begin() + 71, 20000 - 18, 0);
             try {
                 writer.WriteFrame(frame.data(), frame.size());
             } catch (...) {
                 const Bytes good = FakeCodestream(2048, 1080);
                 // If this frame or Finish threw, that exception would leave the handler in place
                 // of the refusal, and the row's checks would fail on it.
                 writer.WriteFrame(good.data(), good.size());
                 writer.Finish();  // the refused frame left nothing behind
                 throw;
             }
             return PicturePath(dir);
         }},
        {"sound frame over one edit unit", Kind::Argument, "write frame",
         "12006 bytes, more than one edit unit's 12000",
         [](const TempDirectory& dir) {
             PcmTrackFileWriter writer(SoundPath(dir), Sound());
             // 12006 bytes are 2001 whole sample frames of 6 bytes, one more than fits, so only
             // the limit of an edit unit is broken.
             const Bytes samples(12006, 0);
             writer.WriteFrame(samples.data(), samples.size());
             return SoundPath(dir);
         }},
        {"sound frame of part of a sample frame", Kind::Argument, "write frame", "not a whole number of 6-byte",
         [](const TempDirectory& dir) {
             PcmTrackFileWriter writer(SoundPath(dir), Sound());
             // 11999 bytes stay under the 12000 of an edit unit but are 1999 sample frames and 5
             // bytes over, so only the alignment is broken.
             const Bytes samples(11999, 0);
             writer.WriteFrame(samples.data(), samples.size());
             return SoundPath(dir);
         }},
        {"sound frame after a shorter one", Kind::State, "write frame", "only the last frame may be shorter",
         [](const TempDirectory& dir) {
             PcmTrackFileWriter writer(SoundPath(dir), Sound());
             const Bytes samples(12000, 0);
             // Half an edit unit, 1000 sample frames, is accepted because it could be the last
             // frame. The full frame after it proves that it was not; its own size is fine, so the
             // error is one of state and not of argument.
             writer.WriteFrame(samples.data(), 6000);
             writer.WriteFrame(samples.data(), samples.size());
             return SoundPath(dir);
         }},

        // Calls out of order.
        {"frame after Finish", Kind::State, "write frame", "already finished",
         [](const TempDirectory& dir) {
             J2kTrackFileWriter writer(PicturePath(dir), Picture());
             // Finishing a file without frames is allowed here, so the expected error comes from
             // the frame that follows.
             writer.Finish();
             const Bytes frame = FakeCodestream(2048, 1080);
             writer.WriteFrame(frame.data(), frame.size());
             return PicturePath(dir);
         }},
        {"Finish twice through the exporter", Kind::State, "finish", "already finished",
         [](const TempDirectory& dir) {
             packaging::SoundTrackInfo info{24, 1, 48000, 1, 24, 1, 0, Uuid{}, 2, 6};
             mxf::PcmMxfFileWriter writer((dir / "sound.mxf").wstring(), info);
             writer.Finish();
             // The second call is the one that must fail; the first has to succeed for the message
             // to say "already finished".
             writer.Finish();
             return SoundPath(dir);
         }},
    };
}

// Tests the exception's dynamic type, so a class derived from the expected one passes too.
bool IsKind(const base::Exception& error, Kind kind) {
    switch (kind) {
        case Kind::Io:
            return dynamic_cast<const base::FileError*>(&error) != nullptr;
        case Kind::Argument:
            return dynamic_cast<const MxfArgumentError*>(&error) != nullptr;
        case Kind::State:
            return dynamic_cast<const MxfStateError*>(&error) != nullptr;
    }
    // Reached only if `kind` holds none of the enumerators.
    return false;
}

// The file and operation an error names: the file system's errors and the writer's carry both.
std::pair<std::string, std::string> PathAndOperation(const base::Exception& error) {
    if (const auto* file = dynamic_cast<const base::FileError*>(&error)) {
        return {file->Path(), file->Operation()};
    }
    if (const auto* mxf = dynamic_cast<const MxfError*>(&error)) {
        return {mxf->Path(), mxf->Operation()};
    }
    // An error of neither family gives two empty strings, and the comparison with the row's
    // operation then fails, since every row names one.
    return {};
}

TEST(Failures, EachIsAClearExceptionNamingTheFileAndTheOperation) {
    for (const FailureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Rows reuse the names picture.mxf and sound.mxf, so each gets its own directory;
        // otherwise a file from an earlier row would upset the check that nothing was created.
        TempDirectory dir;
        std::string expectedPath;
        bool raised = false;
        try {
            c.action(dir);
        } catch (const base::Exception& error) {
            raised = true;
            const std::string message = error.what();
            const auto [path, operation] = PathAndOperation(error);
            EXPECT_TRUE(IsKind(error, c.kind)) << message;
            EXPECT_EQ(operation, c.operation) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(": " + std::string(c.operation) + ": "), std::string::npos) << message;
            // Copied out because the exception is gone once its handler ends, while the check on
            // the file comes after it.
            expectedPath = path;
            // Raised with BOOST_THROW_EXCEPTION: it carries where it was raised.
            EXPECT_NE(dynamic_cast<const boost::exception*>(&error), nullptr);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not one of our errors: " << error.what();
        }
        // Also fails after an exception from outside our hierarchy, since only the first handler
        // sets the flag.
        EXPECT_TRUE(raised) << "no exception";
        if (c.fileMustNotExist) {
            EXPECT_FALSE(std::filesystem::exists(expectedPath)) << expectedPath;
        }
    }
}

// 24/1 and 25/1 (and unreduced forms of them) work; 96 kHz sound too.
TEST(Failures, TheRatesTheExportOffersAreAccepted) {
    TempDirectory dir;
    // 48/2 reduces to 24/1, whereas 24000/1001 is a rate of its own, about 23.976 frames a second.
    // Only the first pair spells out its type; the others take it over.
    for (const auto& [numerator, denominator] :
         {std::pair<std::int64_t, std::int64_t>{24, 1}, {25, 1}, {48, 2}, {24000, 1001}}) {
        // Each writer is opened, finished and destroyed within one expression. From the second
        // rate on, the path already holds the file of the rate before, so opening must also accept
        // an existing file.
        EXPECT_NO_THROW(J2kTrackFileWriter(PicturePath(dir), Picture(numerator, denominator)).Finish());
        EXPECT_NO_THROW(PcmTrackFileWriter(SoundPath(dir), Sound(numerator, denominator)).Finish());
    }
    // 96000 / 24 = 4000 sample frames per edit unit, 6 bytes each, so twice the capacity at 48
    // kHz.
    PcmTrackFileWriter highRate(SoundPath(dir), Sound(24, 1, 96000));
    EXPECT_EQ(highRate.FrameCapacity(), 4000u * 6);
}

}  // namespace
}  // namespace vantrel::mxf::test
