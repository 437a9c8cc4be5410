#include "export/EncodePipeline.h"

#include <algorithm>

#include "base/Exception.h"

namespace vantrel::exportjob {

EncodePipeline::EncodePipeline(const ExportComponents& components, const j2k::EncoderSettings& settings,
                               mxf::MxfFileWriter& writer, std::size_t concurrency)
    : _components(components),
      _settings(settings),
      _writer(writer),
      _sampleCount(static_cast<std::uint64_t>(settings.width) * static_cast<std::uint64_t>(settings.height) * 4) {
    concurrency = std::max<std::size_t>(concurrency, 1);
    if (concurrency > 1) {
        _pool = std::make_unique<j2k::WorkerPool>(concurrency);
    }
    // Every frame spreads over the pool, so a frame in flight per four threads keeps it as busy as a frame per
    // thread did (the frames' serial steps overlap), at a quarter of the memory; two at least, so that the next
    // frame is rendered while one encodes.
    _framesInFlight = concurrency == 1 ? 1 : std::max<std::size_t>(2, (concurrency + 3) / 4);
}

EncodePipeline::~EncodePipeline() {
    for (Pending& pending : _pending) {
        if (pending.codestream.valid()) {
            pending.codestream.wait();
        }
    }
}

std::uint16_t* EncodePipeline::NextSamples() {
    // Made on first use and then reused for the whole export.
    _samples.resize(_sampleCount);
    return _samples.data();
}

void EncodePipeline::SubmitEncode(std::int32_t frameNumber) {
    if (_freeEncoders.empty() && _encoders.size() < _framesInFlight) {
        // Encoders are made on first use and then reused for the whole export.
        _encoders.push_back(_components.makeEncoder(_settings, Executor()));
        _freeEncoders.push_back(_encoders.back().get());
    }
    while (_freeEncoders.empty()) {
        WriteOldest();
    }
    j2k::FrameEncoder* encoder = _freeEncoders.back();
    const std::uint64_t bytes = _sampleCount * sizeof(std::uint16_t);
    encoder->Load(_samples.data(), bytes);
    _freeEncoders.pop_back();
    std::unique_ptr<base::MemoryStream> stream;
    if (_spareStreams.empty()) {
        stream = std::make_unique<base::MemoryStream>(bytes / 10);
    } else {
        stream = std::move(_spareStreams.back());
        _spareStreams.pop_back();
        stream->Clear();
    }
    auto encode = [encoder, stream = std::move(stream)]() mutable {
        encoder->EncodeLoaded(stream.get());
        return std::move(stream);
    };
    std::future<std::unique_ptr<base::MemoryStream>> codestream;
    if (_framesInFlight == 1) {
        std::promise<std::unique_ptr<base::MemoryStream>> done;
        try {
            done.set_value(encode());
        } catch (...) {
            done.set_exception(std::current_exception());
        }
        codestream = done.get_future();
    } else {
        auto job = std::make_shared<std::packaged_task<std::unique_ptr<base::MemoryStream>()>>(std::move(encode));
        codestream = job->get_future();
        _pool->Post([job] { (*job)(); });
    }
    _pending.push_back(Pending{frameNumber, encoder, std::move(codestream)});
}

void EncodePipeline::SubmitRepeat(std::int32_t frameNumber) {
    _pending.push_back(Pending{frameNumber, nullptr, {}});
    if (_pending.size() > _framesInFlight) {
        WriteOldest();
    }
}

void EncodePipeline::Flush() {
    while (!_pending.empty()) {
        WriteOldest();
    }
}

void EncodePipeline::ContinueAfter(const std::vector<std::uint8_t>& codestream) {
    _lastWritten = std::make_unique<base::MemoryStream>(codestream.size());
    _lastWritten->Write(codestream.data(), 0, codestream.size());
}

void EncodePipeline::WriteOldest() {
    Pending pending = std::move(_pending.front());
    _pending.pop_front();
    if (pending.encoder != nullptr) {
        std::unique_ptr<base::MemoryStream> stream = pending.codestream.get();
        _freeEncoders.push_back(pending.encoder);
        if (_lastWritten) {
            _spareStreams.push_back(std::move(_lastWritten));
        }
        _lastWritten = std::move(stream);
    }
    base::MemoryStream& frame = _lastWritten ? *_lastWritten : BlackCodestream();
    _writer.WriteFrame(frame.GetBuffer(), pending.frameNumber, static_cast<std::uint32_t>(frame.Length()));
}

base::MemoryStream& EncodePipeline::BlackCodestream() {
    if (!_black) {
        std::vector<std::uint16_t> black(_sampleCount, 0);
        for (std::uint64_t i = 3; i < _sampleCount; i += 4) {
            black[i] = 65535;
        }
        const std::uint64_t bytes = _sampleCount * sizeof(std::uint16_t);
        _black = std::make_unique<base::MemoryStream>(bytes / 10);
        _components.makeEncoder(_settings, Executor())->Encode(black.data(), bytes, _black.get());
    }
    return *_black;
}

}  // namespace vantrel::exportjob
