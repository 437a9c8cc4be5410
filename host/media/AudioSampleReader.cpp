// SPDX-License-Identifier: MIT
#include "host/media/AudioSampleReader.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "host/media/MediaError.h"

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/rational.h>
#include <libswresample/swresample.h>
}

namespace vantrel::hosting::media {
namespace {

constexpr TimeBase kSampleTime{1, AudioSampleReader::kSampleRate};

// Decoding forward is cheaper than seeking for starts up to this many seconds in.
constexpr std::int64_t kForwardDecodeSeconds = 4;
// A seek lands this long before the time asked for, so that the decoder's overlap and the resampler's filter
// are filled by the time it is reached: the sound then matches a decode from the start.
constexpr std::int64_t kPrimingSeconds = 1;
// swresample counts its filter's steps in int: the input rate it is told times its 1024 phases must fit.
constexpr std::int64_t kMostResamplerRate = std::int64_t{1} << 20;

// Owns a channel layout for the length of a scope.
struct ChannelLayout {
    AVChannelLayout layout{};
    ~ChannelLayout() { av_channel_layout_uninit(&layout); }
};

AVChannelLayout OutputLayout(int channelCount) {
    switch (channelCount) {
        case 1:
            return AV_CHANNEL_LAYOUT_MONO;
        case 2:
            return AV_CHANNEL_LAYOUT_STEREO;
        case 8:
            return AV_CHANNEL_LAYOUT_7POINT1;  // FL FR FC LFE BL BR SL SR
        default:
            return AV_CHANNEL_LAYOUT_5POINT1;  // FL FR FC LFE SL SR: L, R, C, LFE, Ls, Rs
    }
}

// A surround pair labelled back where the layout has no side pair is the surround a 7.1 mix takes for its side
// pair, as 5.1 in the cinema means it: FFmpeg's "5.1", "5.0" and "quad" name it back, "5.1(side)" side. Only
// when no channel lies between the two pairs, so that the planes keep their order.
void SurroundToTheSides(AVChannelLayout& layout) {
    constexpr std::uint64_t kBack = AV_CH_BACK_LEFT | AV_CH_BACK_RIGHT;
    constexpr std::uint64_t kSide = AV_CH_SIDE_LEFT | AV_CH_SIDE_RIGHT;
    constexpr std::uint64_t kBetween = AV_CH_FRONT_LEFT_OF_CENTER | AV_CH_FRONT_RIGHT_OF_CENTER | AV_CH_BACK_CENTER;
    if (layout.order != AV_CHANNEL_ORDER_NATIVE) {
        return;
    }
    const std::uint64_t mask = layout.u.mask;
    if ((mask & kBack) == kBack && (mask & (kSide | kBetween)) == 0) {
        av_channel_layout_uninit(&layout);
        av_channel_layout_from_mask(&layout, (mask & ~kBack) | kSide);
    }
}

// The export channel of each resampled plane: FFmpeg keeps its planes in the order of its channel bits, which
// for 7.1 puts the rear (back) pair before the side pair; 7.1 DS has the side pair first.
int ExportChannel(int channelCount, int plane) {
    constexpr int kSevenOne[8] = {0, 1, 2, 3, 6, 7, 4, 5};
    return channelCount == 8 ? kSevenOne[plane] : plane;
}

}  // namespace

AudioSampleReader::AudioSampleReader(const std::filesystem::path& path, int channelCount, std::int64_t endTolerance,
                                     PlaybackSpeed speed)
    : _decoder(path, StreamKind::Audio),
      _channelCount(channelCount),
      _endTolerance(endTolerance),
      _speed(speed),
      _inputSample{speed.num, speed.den * kSampleRate},
      _frame(NewFrame()),
      _scratch(static_cast<std::size_t>(channelCount)),
      _scratchPlanes(static_cast<std::size_t>(channelCount)),
      _readPlanes(static_cast<std::size_t>(channelCount)) {
    if (channelCount != 1 && channelCount != 2 && channelCount != 6 && channelCount != 8) {
        throw std::invalid_argument("sound is read as 1, 2, 6 or 8 channels, not " + std::to_string(channelCount));
    }
    if (speed.num <= 0 || speed.den <= 0) {
        throw std::invalid_argument("sound is played at a positive speed");
    }
    _fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channelCount, kSampleRate));
    if (!_fifo) {
        throw std::bad_alloc();
    }
    if (!_decoder.Receive(*_frame)) {
        throw MediaError("cannot decode the sound of " + path.string() + ": " +
                         (_decoder.LastError() ? FfmpegErrorText(_decoder.LastError()) : "it holds no samples"));
    }
}

int AudioSampleReader::SourceChannels() const { return _decoder.Parameters().ch_layout.nb_channels; }

AudioSampleReader::Rates AudioSampleReader::ResamplerRates(int inputRate) const {
    if (_speed.Normal()) {
        return {inputRate, kSampleRate};
    }
    // Input samples per package second against output samples, in lowest terms.
    int input = 0;
    int output = 0;
    av_reduce(&input, &output, inputRate * _speed.num, kSampleRate * _speed.den, kMostResamplerRate);
    return {input, output};
}

void AudioSampleReader::Start(std::int64_t time, TimeBase base) {
    _target = Rescale(time, base, kSampleTime);
    // Times before the input's start are silence; so is anything before its sound begins.
    const bool farAhead = _target > kForwardDecodeSeconds * kSampleRate;
    if (!_pending || farAhead) {
        // Two periods of the resampler's grid at least (see Refill), for the first sample on it may lie a
        // period after where the seek lands.
        const Rates rates = ResamplerRates(_decoder.Parameters().sample_rate);
        const std::int64_t period = rates.output / std::gcd(rates.input, rates.output);
        const std::int64_t priming = std::max(kPrimingSeconds * kSampleRate, 2 * period);
        const std::int64_t primed = std::max<std::int64_t>(0, _target - priming);
        _decoder.SeekBefore(farAhead ? Rescale(primed, _inputSample, _decoder.StreamTimeBase()) : 0);
        _pending = false;
    }
    av_audio_fifo_reset(_fifo.get());
    _resampler.reset();
    _aligned = false;
    _ended = false;
    _delivered = 0;
    _leadSilence = 0;
    _skip = 0;
    _inputSkip = 0;
    _padded = 0;
}

void AudioSampleReader::Configure(const AVFrame& frame) {
    const std::uint64_t mask = frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame.ch_layout.u.mask : 0;
    if (_resampler && frame.format == _inputFormat && frame.sample_rate == _inputRate &&
        frame.ch_layout.nb_channels == _inputChannels && mask == _inputMask) {
        return;
    }
    ChannelLayout input;
    if (frame.ch_layout.nb_channels == 1) {
        input.layout = AV_CHANNEL_LAYOUT_MONO;  // one channel is mono, whatever it is labelled
    } else if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&input.layout, frame.ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&input.layout, &frame.ch_layout) < 0) {
        throw std::bad_alloc();
    }
    if (_channelCount == 8) {
        SurroundToTheSides(input.layout);
    }
    AVChannelLayout output = OutputLayout(_channelCount);
    SwrContext* resampler = nullptr;
    const Rates rates = ResamplerRates(frame.sample_rate);
    int result =
        swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_FLTP, static_cast<int>(rates.output), &input.layout,
                            static_cast<AVSampleFormat>(frame.format), static_cast<int>(rates.input), 0, nullptr);
    _resampler.reset(resampler);
    if (result >= 0 && input.layout.nb_channels == 1 && _channelCount == 2) {
        const double bothSides[2] = {1.0, 1.0};  // FFmpeg's own choice would be -3 dB each
        result = swr_set_matrix(resampler, bothSides, 1);
    }
    if (result >= 0) {
        result = swr_init(resampler);
    }
    if (result < 0) {
        _resampler.reset();
        throw MediaError("cannot resample the sound of " + _decoder.Path().string() + ": " + FfmpegErrorText(result));
    }
    _inputFormat = frame.format;
    _inputRate = frame.sample_rate;
    _inputChannels = frame.ch_layout.nb_channels;
    _inputMask = mask;
}

void AudioSampleReader::Resample(const AVFrame* frame, int offset) {
    const int count = frame ? frame->nb_samples - offset : 0;
    const int capacity = swr_get_out_samples(_resampler.get(), count);
    if (capacity <= 0) {
        return;
    }
    for (std::size_t c = 0; c < _scratch.size(); ++c) {
        if (_scratch[c].size() < static_cast<std::size_t>(capacity)) {
            _scratch[c].resize(static_cast<std::size_t>(capacity));
        }
        _scratchPlanes[c] = reinterpret_cast<std::uint8_t*>(_scratch[c].data());
    }
    if (frame) {
        // The frame's samples from offset on, in each plane (one plane for interleaved samples).
        const auto format = static_cast<AVSampleFormat>(frame->format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const int planes = planar ? frame->ch_layout.nb_channels : 1;
        const int stride = av_get_bytes_per_sample(format) * (planar ? 1 : frame->ch_layout.nb_channels);
        _inputPlanes.resize(static_cast<std::size_t>(planes));
        for (int p = 0; p < planes; ++p) {
            _inputPlanes[static_cast<std::size_t>(p)] =
                frame->extended_data[p] + static_cast<std::ptrdiff_t>(offset) * stride;
        }
    }
    const int produced =
        swr_convert(_resampler.get(), _scratchPlanes.data(), capacity, frame ? _inputPlanes.data() : nullptr, count);
    if (produced < 0) {
        throw MediaError("cannot resample the sound of " + _decoder.Path().string() + ": " + FfmpegErrorText(produced));
    }
    const int dropped = static_cast<int>(std::min<std::int64_t>(_skip, produced));
    _skip -= dropped;
    if (produced > dropped) {
        for (std::size_t c = 0; c < _scratch.size(); ++c) {
            _scratchPlanes[c] = reinterpret_cast<std::uint8_t*>(_scratch[c].data() + dropped);
        }
        if (av_audio_fifo_write(_fifo.get(), reinterpret_cast<void**>(_scratchPlanes.data()), produced - dropped) < 0) {
            throw std::bad_alloc();
        }
    }
}

bool AudioSampleReader::Refill() {
    if (_ended) {
        return false;
    }
    if (!_pending && !_decoder.Receive(*_frame)) {
        if (_resampler) {
            Resample(nullptr);  // what the resampler's filter still holds
        }
        _ended = true;
        return true;
    }
    _pending = false;
    if (!_aligned) {
        // The resampler starts on an input sample that falls on an output sample, so that a start anywhere
        // resamples on the grid a start at 0 does (the same filter phases, the same samples): every `step`
        // input samples give `outputStep` output samples.
        const std::int64_t inputRate = _frame->sample_rate;
        const Rates rates = ResamplerRates(_frame->sample_rate);
        const std::int64_t common = std::gcd(rates.input, rates.output);
        const std::int64_t first = Rescale(_frame->pts, _decoder.StreamTimeBase(), TimeBase{1, inputRate});
        const std::int64_t step = rates.input / common;
        const std::int64_t outputStep = rates.output / common;
        const std::int64_t start = first >= 0 ? (first + step - 1) / step * step : -(-first / step) * step;
        _inputSkip = start - first;
        // Then place it on the time line: silence before a late start, or samples dropped up to the time asked
        // for.
        const std::int64_t position = start / step * outputStep;
        _leadSilence = std::max<std::int64_t>(0, position - _target);
        _skip = std::max<std::int64_t>(0, _target - position);
        _aligned = true;
    }
    if (_inputSkip >= _frame->nb_samples) {
        _inputSkip -= _frame->nb_samples;
        return true;
    }
    Configure(*_frame);
    Resample(_frame.get(), static_cast<int>(_inputSkip));
    _inputSkip = 0;
    return true;
}

void AudioSampleReader::Read(float* const* channels, int frames) {
    while (_leadSilence + av_audio_fifo_size(_fifo.get()) < frames && Refill()) {
    }
    int written = static_cast<int>(std::min<std::int64_t>(_leadSilence, frames));
    for (int c = 0; c < _channelCount; ++c) {
        std::fill_n(channels[c], written, 0.0f);
    }
    _leadSilence -= written;
    const int available = std::min(av_audio_fifo_size(_fifo.get()), frames - written);
    if (available > 0) {
        for (int plane = 0; plane < _channelCount; ++plane) {
            _readPlanes[static_cast<std::size_t>(plane)] = channels[ExportChannel(_channelCount, plane)] + written;
        }
        av_audio_fifo_read(_fifo.get(), _readPlanes.data(), available);
        written += available;
    }
    if (written < frames) {
        if (_padded == 0) {
            _endPosition = _target + _delivered + written;
        }
        _padded += frames - written;
        if (_padded > _endTolerance) {
            throw MediaError(_decoder.Path().string() + " ends at " + FormatTime(_endPosition, _inputSample) +
                             ": no sound up to " + FormatTime(_target + _delivered + frames, _inputSample));
        }
        for (int c = 0; c < _channelCount; ++c) {
            std::fill(channels[c] + written, channels[c] + frames, 0.0f);
        }
    }
    _delivered += frames;
}

}  // namespace vantrel::hosting::media
