// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/media/FfmpegPointers.h"
#include "host/media/FrameMapping.h"
#include "host/media/MediaTime.h"
#include "host/media/StreamDecoder.h"

namespace vantrel::hosting::media {

/// The sound of a media file at 48 kHz as float samples, one array per channel, in the export's
/// layout (mono, stereo, 5.1 in the order L, R, C, LFE, Ls, Rs, or 7.1 DS in the order L, R, C, LFE,
/// Lss, Rss, Lrs, Rrs). Each source channel goes to the export channel of its own position; what has
/// none is mixed by FFmpeg's resampler. So a mono source goes to both stereo channels and to the
/// centre of 5.1 and 7.1; stereo to left and right of 5.1 and 7.1, the others stay silent; 5.1 is
/// mixed down for stereo (centre and surround at -3 dB, no LFE), its surround goes to the side
/// surround of 7.1 (whether FFmpeg labels it side or back); 7.1 is mixed down for 5.1 (rear into
/// side surround) and for stereo.
class AudioSampleReader {
public:
    static constexpr int kSampleRate = 48000;

    /// Opens the file's sound for `channelCount` channels (1, 2, 6 or 8) and decodes its first block.
    /// Up to `endTolerance` samples missing at the end of a read are given as silence: a stream may
    /// end a fraction of a picture frame early. The sound is played at `speed`: times and samples
    /// are the package's, each second of it `speed` seconds of the input, resampled (pitch and all).
    /// Throws MediaError for a file without decodable sound.
    AudioSampleReader(const std::filesystem::path& path, int channelCount, std::int64_t endTolerance,
                      PlaybackSpeed speed = {});

    const StreamDecoder& Decoder() const { return _decoder; }

    /// The source's own number of channels.
    int SourceChannels() const;

    /// Positions the reading at package time `time` from the input's start, in units of `base`.
    void Start(std::int64_t time, TimeBase base);

    /// The next `frames` samples of every channel into `channels` (one array of `frames` floats per
    /// channel). Throws MediaError when the sound ends before them.
    void Read(float* const* channels, int frames);

private:
    // The rates the resampler is told, input and output: only their ratio matters.
    struct Rates {
        std::int64_t input = 0;
        std::int64_t output = 0;
    };
    Rates ResamplerRates(int inputRate) const;
    bool Refill();
    // Resamples the frame from its sample offset on; a null frame drains the resampler.
    void Resample(const AVFrame* frame, int offset = 0);
    void Configure(const AVFrame& frame);

    StreamDecoder _decoder;
    int _channelCount;
    std::int64_t _endTolerance;
    PlaybackSpeed _speed;
    TimeBase _inputSample;  // one package sample in input time
    SwrContextPtr _resampler;
    AudioFifoPtr _fifo;
    FramePtr _frame;
    std::vector<std::vector<float>> _scratch;
    std::vector<std::uint8_t*> _scratchPlanes;
    std::vector<const std::uint8_t*> _inputPlanes;
    std::vector<void*> _readPlanes;
    int _inputFormat = -1;
    int _inputRate = 0;
    int _inputChannels = 0;
    std::uint64_t _inputMask = 0;
    bool _pending = true;   // _frame holds a decoded block not yet resampled
    bool _aligned = false;  // the first block after Start has been placed on the time line
    bool _ended = false;
    std::int64_t _target = 0;     // the sample Start asked for
    std::int64_t _delivered = 0;  // samples read since Start
    std::int64_t _leadSilence = 0;
    std::int64_t _skip = 0;
    std::int64_t _inputSkip = 0;    // input samples to drop before the resampler starts, to reach its grid
    std::int64_t _padded = 0;       // silence given for samples beyond the end
    std::int64_t _endPosition = 0;  // where the sound ended, once it has
};

}  // namespace vantrel::hosting::media
