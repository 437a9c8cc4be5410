#include "export/AudioPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "export/ExportError.h"
#include "export/ResumeJournal.h"
#include "mxf/SoundFraming.h"
#include "packaging/PackageNaming.h"

namespace vantrel::exportjob {
namespace {

// A block of host memory, freed through the host on every path.
class HostBlock {
public:
    HostBlock(const host_api::MemorySuite& memory, std::int64_t bytes) : _memory(memory) {
        if (bytes <= 0 || bytes > std::numeric_limits<std::int32_t>::max()) {
            BOOST_THROW_EXCEPTION(ExportError("an audio buffer of " + std::to_string(bytes) +
                                              " bytes is beyond what the host can allocate"));
        }
        _block = _memory.allocateCleared(static_cast<std::int32_t>(bytes));
        if (_block == nullptr) {
            BOOST_THROW_EXCEPTION(
                ExportError("the host could not allocate " + std::to_string(bytes) + " bytes for audio"));
        }
    }
    ~HostBlock() { _memory.free(_block); }
    HostBlock(const HostBlock&) = delete;
    HostBlock& operator=(const HostBlock&) = delete;

    void* Get() const { return _block; }

private:
    const host_api::MemorySuite& _memory;
    void* _block = nullptr;
};

class AudioRendererLease {
public:
    AudioRendererLease(const ExportContext& context) : _context(context) {
        _context.instance.sequenceAudioSuite->makeAudioRenderer(
            _context.record.exporterId, _context.record.startTime, _context.settings.channelType,
            host_api::kAudioSampleTypeFloat32, 48000.0f, &_renderer);
    }
    ~AudioRendererLease() {
        _context.instance.sequenceAudioSuite->releaseAudioRenderer(_context.record.exporterId, _renderer);
    }
    AudioRendererLease(const AudioRendererLease&) = delete;
    AudioRendererLease& operator=(const AudioRendererLease&) = delete;

    host_api::RendererId Get() const { return _renderer; }

private:
    const ExportContext& _context;
    host_api::RendererId _renderer = 0;
};

}  // namespace

host_api::HostResult RunAudioPass(ExportContext& context, host_api::HostTime duration, packaging::SoundTrackInfo& sound,
                                  packaging::PackageInfo& package) {
    const ExportSettings& settings = context.settings;
    const host_api::MemorySuite& memory = *context.instance.memorySuite;
    const host_api::SequenceAudioSuite& sequenceAudio = *context.instance.sequenceAudioSuite;
    const std::int32_t channels = settings.channelCount;

    const AudioRendererLease renderer(context);
    const std::int64_t totalSamples = duration / settings.ticksPerSample;

    sound.editRateNumerator = settings.rateNumerator;
    sound.editRateDenominator = settings.rateDenominator;
    sound.sampleRateNumerator = static_cast<std::int64_t>(std::floor(settings.audioRate));
    sound.sampleRateDenominator = 1;
    sound.assetId = context.journal->SoundId(package.title, context.components.newUuid);
    sound.duration = static_cast<std::int32_t>(duration / settings.ticksPerFrame);
    sound.channelFormat = 0;
    sound.channelCount = channels;
    sound.bitsPerSample = 24;
    sound.blockAlign = channels * 3;
    sound.standard = settings.standard;
    sound.language = settings.composition.audioLanguage;

    const std::int64_t samplesPerFrame = mxf::SamplesPerFrame(sound.sampleRateNumerator, sound.sampleRateDenominator,
                                                              sound.editRateNumerator, sound.editRateDenominator);
    const std::int64_t blockLimit = std::max<std::int64_t>(1, std::min(samplesPerFrame, totalSamples));

    std::vector<std::unique_ptr<HostBlock>> channelBlocks;
    std::vector<float*> channelBuffers;
    for (std::int32_t c = 0; c < channels; ++c) {
        channelBlocks.push_back(
            std::make_unique<HostBlock>(memory, blockLimit * static_cast<std::int64_t>(sizeof(float))));
        channelBuffers.push_back(static_cast<float*>(channelBlocks.back()->Get()));
    }

    // Made afresh when resuming too: the sound takes a fraction of the time the pictures do.
    const std::wstring& name = context.journal->Journal().soundFile;
    std::optional<mxf::TrackEncryption> encryption;
    if (context.encryption) {
        encryption = context.encryption->Sound();
        package.keyIds[sound.assetId] = encryption->keyId;
    }
    std::unique_ptr<mxf::MxfFileWriter> writer =
        context.components.makeSoundWriter(packaging::PackageFilePath(package.directory, name), sound, encryption);
    package.soundTracks[sound.assetId] = name;

    auto largestBlock = [&] {
        std::int32_t frames = 0;
        sequenceAudio.getMaxBlockSize(renderer.Get(), settings.ticksPerFrame, &frames);
        if (frames < 1) {
            BOOST_THROW_EXCEPTION(
                ExportError("the host offers audio in blocks of " + std::to_string(frames) + " sample frames"));
        }
        return static_cast<std::int64_t>(frames);
    };

    host_api::HostResult result = host_api::kResultOk;
    std::vector<float*> destinations(static_cast<std::size_t>(channels));
    std::int64_t remaining = totalSamples;
    std::int64_t maxBlock = largestBlock();
    for (std::int32_t frameNumber = 0; result == host_api::kResultOk && remaining > 0; ++frameNumber) {
        // Each sound frame holds exactly one picture frame's samples, however the host splits them.
        const std::int64_t frameSamples = std::min(remaining, blockLimit);
        for (std::int64_t filled = 0; filled < frameSamples;) {
            const std::int64_t block = std::min(maxBlock, frameSamples - filled);
            for (std::int32_t c = 0; c < channels; ++c) {
                destinations[static_cast<std::size_t>(c)] = channelBuffers[static_cast<std::size_t>(c)] + filled;
            }
            const host_api::HostResult got =
                sequenceAudio.getAudio(renderer.Get(), static_cast<std::int32_t>(block), destinations.data(), 0);
            if (got != host_api::kResultOk) {
                BOOST_THROW_EXCEPTION(ExportError("the host could not render audio (result " + std::to_string(got) +
                                                  ") at sample " + std::to_string(totalSamples - remaining + filled)));
            }
            filled += block;
            maxBlock = largestBlock();
        }
        const HostBlock bytes(memory, frameSamples * channels * 3);
        result = context.instance.audioSuite->convertFloatToInterleaved24(channelBuffers.data(), bytes.Get(), channels,
                                                                          static_cast<std::int32_t>(frameSamples));
        if (result == host_api::kResultOk) {
            writer->WriteFrame(static_cast<const std::uint8_t*>(bytes.Get()), frameNumber,
                               static_cast<std::uint32_t>(frameSamples * channels * 3));
        }
        remaining -= frameSamples;
    }
    writer->Finish();
    sound.duration = static_cast<std::int32_t>(writer->FramesWritten());
    return result;
}

}  // namespace vantrel::exportjob
