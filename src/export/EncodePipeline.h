#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <vector>

#include "base/MemoryStream.h"
#include "export/ExportJob.h"
#include "j2k/FrameEncoder.h"
#include "j2k/SerialExecutor.h"
#include "j2k/WorkerPool.h"
#include "mxf/MxfFileWriter.h"

namespace vantrel::exportjob {

/// Encodes independent frames on a pool of `concurrency` threads, several at once, each spreading its own work
/// over the same threads (so the first and last frames of an export, and a lone frame, use every core), and
/// writes their codestreams to the picture track file strictly in submission order. The host is only ever called by the
/// caller's thread; the workers see nothing but their own samples and encoder.
class EncodePipeline {
public:
    EncodePipeline(const ExportComponents& components, const j2k::EncoderSettings& settings, mxf::MxfFileWriter& writer,
                   std::size_t concurrency);
    // Waits for frames still being encoded; their codestreams are dropped.
    ~EncodePipeline();

    // The buffer the next frame's X'Y'Z' samples go into, width * height * 4 samples, valid until
    // that frame is submitted.
    std::uint16_t* NextSamples();
    // Hands the samples to a free encoder, which takes them into its own planes before this returns (on the
    // caller's thread, spread over the pool); may first write finished frames to free one.
    void SubmitEncode(std::int32_t frameNumber);
    // The frame repeats the previous frame's codestream (black when there is none), so that every
    // frame number exists and sound stays in sync.
    void SubmitRepeat(std::int32_t frameNumber);
    // Writes every submitted frame.
    void Flush();
    // The track file already ends with `codestream`, which a repeat of the first frame submitted repeats.
    void ContinueAfter(const std::vector<std::uint8_t>& codestream);
    // The threads the frames share, for work of the caller's that is worth spreading.
    const j2k::Executor& Executor() const {
        return _pool ? static_cast<const j2k::Executor&>(*_pool) : j2k::SerialExecutor::Instance();
    }

private:
    struct Pending {
        std::int32_t frameNumber;
        j2k::FrameEncoder* encoder;  // null for a repeat
        std::future<std::unique_ptr<base::MemoryStream>> codestream;
    };

    void WriteOldest();
    base::MemoryStream& BlackCodestream();

    const ExportComponents& _components;
    std::unique_ptr<j2k::WorkerPool> _pool;  // the frames' threads, none for one; outlives their encoders
    j2k::EncoderSettings _settings;
    mxf::MxfFileWriter& _writer;
    std::uint64_t _sampleCount;
    std::size_t _framesInFlight;
    std::vector<std::unique_ptr<j2k::FrameEncoder>> _encoders;  // one per frame in flight, at most
    std::vector<j2k::FrameEncoder*> _freeEncoders;
    // One frame's samples for every frame in flight: each encoder holds its frame in its own planes.
    std::vector<std::uint16_t> _samples;
    std::unique_ptr<base::MemoryStream> _lastWritten;
    // Codestream buffers written and not the last: the next frames encode into them, so that no frame allocates.
    std::vector<std::unique_ptr<base::MemoryStream>> _spareStreams;
    std::unique_ptr<base::MemoryStream> _black;
    std::deque<Pending> _pending;  // declared last: destroyed first, while the encoders still exist
};

}  // namespace vantrel::exportjob
