#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "export/ExportJob.h"
#include "j2k/FrameEncoder.h"
#include "mxf/MxfFileWriter.h"
#include "packaging/MxfXmlWriter.h"
#include "packaging/TrackInfo.h"

// Stand-ins for the encoder, the track-file writers and packaging that record what the export job
// hands them, so its walk over the range can be checked without encoding anything.
namespace vantrel::testing {

struct WrittenFrame {
    std::int32_t frameNumber;
    std::vector<std::uint8_t> bytes;
};

struct TrackRecord {
    std::wstring path;
    packaging::PictureTrackInfo picture{};
    packaging::SoundTrackInfo sound{};
    std::vector<WrittenFrame> frames;
    int syncs = 0;
    bool finished = false;
    bool destroyed = false;
};

struct PackagingRecord {
    packaging::PictureTrackInfo picture{};
    packaging::SoundTrackInfo sound{};
    packaging::PackageInfo package;
    int writes = 0;
};

struct Recording {
    std::mutex mutex;
    j2k::EncoderSettings encoderSettings{};
    int encoders = 0;
    std::vector<std::vector<std::uint16_t>> encodedFrames;  // first pixel's four samples of each frame
    std::vector<std::shared_ptr<TrackRecord>> pictureTracks;
    std::vector<std::shared_ptr<TrackRecord>> soundTracks;
    std::vector<PackagingRecord> packaging;
};

// The codestream a recording encoder writes: "J2K" and the frame's first three samples.
class RecordingEncoder : public j2k::FrameEncoder {
public:
    explicit RecordingEncoder(Recording& recording) : _recording(recording) {}
    void Encode(const std::uint16_t* samples, std::uint64_t, base::Stream* output) override {
        {
            std::lock_guard lock(_recording.mutex);
            _recording.encodedFrames.emplace_back(samples, samples + 4);
        }
        const std::uint8_t bytes[] = {'J',
                                      '2',
                                      'K',
                                      static_cast<std::uint8_t>(samples[0] >> 8),
                                      static_cast<std::uint8_t>(samples[1] >> 8),
                                      static_cast<std::uint8_t>(samples[2] >> 8)};
        output->Write(bytes, 0, sizeof bytes);
    }
    void Load(const std::uint16_t* samples, std::uint64_t size) override {
        _loaded.assign(samples, samples + size / sizeof(std::uint16_t));
    }
    void EncodeLoaded(base::Stream* output) override { Encode(_loaded.data(), _loaded.size() * 2, output); }

private:
    Recording& _recording;
    std::vector<std::uint16_t> _loaded;
};

class RecordingWriter : public mxf::MxfFileWriter {
public:
    explicit RecordingWriter(std::shared_ptr<TrackRecord> track) : _track(std::move(track)) {}
    ~RecordingWriter() override { _track->destroyed = true; }
    void WriteFrame(const std::uint8_t* bytes, std::int32_t frameNumber, std::uint32_t size) override {
        _track->frames.push_back({frameNumber, std::vector<std::uint8_t>(bytes, bytes + size)});
    }
    void Sync() override { ++_track->syncs; }
    void Finish() override { _track->finished = true; }
    std::uint32_t FramesWritten() const override { return static_cast<std::uint32_t>(_track->frames.size()); }

private:
    std::shared_ptr<TrackRecord> _track;
};

class RecordingXmlWriter : public packaging::MxfXmlWriter {
public:
    RecordingXmlWriter(Recording& recording, const packaging::PictureTrackInfo& picture,
                       const packaging::SoundTrackInfo& sound)
        : _recording(recording), _picture(picture), _sound(sound) {}
    void Write(const packaging::PackageInfo& package) override {
        _recording.packaging.push_back({_picture, _sound, package, 1});
    }

private:
    Recording& _recording;
    packaging::PictureTrackInfo _picture;
    packaging::SoundTrackInfo _sound;
};

inline exportjob::ExportComponents RecordingComponents(Recording& recording) {
    exportjob::ExportComponents components;
    components.makeEncoder = [&recording](const j2k::EncoderSettings& settings, const j2k::Executor&) {
        std::lock_guard lock(recording.mutex);
        recording.encoderSettings = settings;
        ++recording.encoders;
        return std::make_unique<RecordingEncoder>(recording);
    };
    components.makePictureWriter = [&recording](const std::wstring& path, const packaging::PictureTrackInfo& info,
                                                const std::optional<mxf::TrackEncryption>&) {
        auto track = std::make_shared<TrackRecord>();
        track->path = path;
        track->picture = info;
        recording.pictureTracks.push_back(track);
        return std::make_unique<RecordingWriter>(track);
    };
    // Continues the last picture track recorded at the path, keeping its frames.
    components.continuePictureWriter = [&recording](const std::wstring& path, const packaging::PictureTrackInfo& info,
                                                    const std::optional<mxf::TrackEncryption>&) {
        auto track = std::make_shared<TrackRecord>();
        track->path = path;
        track->picture = info;
        for (const auto& earlier : recording.pictureTracks) {
            if (earlier->path == path) {
                track->frames = earlier->frames;
            }
        }
        recording.pictureTracks.push_back(track);
        std::vector<std::uint8_t> last =
            track->frames.empty() ? std::vector<std::uint8_t>{} : track->frames.back().bytes;
        return exportjob::ContinuedTrack{std::make_unique<RecordingWriter>(track), std::move(last)};
    };
    components.makeSoundWriter = [&recording](const std::wstring& path, const packaging::SoundTrackInfo& info,
                                              const std::optional<mxf::TrackEncryption>&) {
        auto track = std::make_shared<TrackRecord>();
        track->path = path;
        track->sound = info;
        recording.soundTracks.push_back(track);
        return std::make_unique<RecordingWriter>(track);
    };
    components.makeXmlWriter = [&recording](const packaging::PictureTrackInfo& picture,
                                            const packaging::SoundTrackInfo& sound,
                                            const std::shared_ptr<const packaging::DocumentSigner>&) {
        return std::make_unique<RecordingXmlWriter>(recording, picture, sound);
    };
    components.concurrency = 1;
    return components;
}

}  // namespace vantrel::testing
