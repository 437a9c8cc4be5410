#include "export/VideoPass.h"

#include <optional>
#include <string>

#include "base/Exception.h"
#include "base/WideText.h"
#include "export/EncodePipeline.h"
#include "export/ExportError.h"
#include "export/FrameStep.h"
#include "export/ResumeJournal.h"
#include "packaging/PackageNaming.h"

namespace vantrel::exportjob {
namespace {

// Releases the video renderer on every path.
class VideoRendererLease {
public:
    explicit VideoRendererLease(const ExportContext& context) : _context(context) {
        host_api::RendererId renderer = 0;
        _context.instance.sequenceRenderSuite->makeVideoRenderer(_context.record.exporterId, &renderer,
                                                                 _context.settings.ticksPerFrame);
        _context.instance.videoRendererId = static_cast<std::int32_t>(renderer);
    }
    ~VideoRendererLease() {
        _context.instance.sequenceRenderSuite->releaseVideoRenderer(
            _context.record.exporterId, static_cast<host_api::RendererId>(_context.instance.videoRendererId));
    }
    VideoRendererLease(const VideoRendererLease&) = delete;
    VideoRendererLease& operator=(const VideoRendererLease&) = delete;

private:
    const ExportContext& _context;
};

}  // namespace

host_api::HostResult RunVideoPass(ExportContext& context, float videoShare, host_api::HostTime duration,
                                  packaging::PictureTrackInfo& picture, packaging::PackageInfo& package) {
    const ExportSettings& settings = context.settings;
    const host_api::HostTime F = settings.ticksPerFrame;
    ResumeJournal& journal = *context.journal;
    std::optional<VideoRendererLease> renderer(std::in_place, context);

    const auto frameCount = static_cast<std::int32_t>(duration / F);
    picture.assetId = journal.Journal().pictureId;
    picture.duration = static_cast<std::uint32_t>(frameCount);
    picture.editRateNumerator = settings.rateNumerator;
    picture.editRateDenominator = settings.rateDenominator;
    picture.aspectRatio = static_cast<float>(static_cast<double>(settings.width) / settings.height);
    picture.height = settings.height;
    picture.width = settings.width;
    picture.standard = settings.standard;

    j2k::EncoderSettings encoderSettings{};
    encoderSettings.width = settings.width;
    encoderSettings.height = settings.height;
    encoderSettings.pixelAspectNumerator = 1;
    encoderSettings.pixelAspectDenominator = 1;
    encoderSettings.quality = settings.quality;
    encoderSettings.bitRate = 250;
    encoderSettings.halveBudget = false;
    encoderSettings.reservedFlag1 = true;
    encoderSettings.reservedFlag2 = true;
    encoderSettings.frameRateNumerator = settings.rateNumerator;
    encoderSettings.frameRateDenominator = settings.rateDenominator;
    encoderSettings.frameCount = frameCount;

    const std::wstring& name = journal.Journal().pictureFile;
    const std::wstring path = packaging::PackageFilePath(package.directory, name);
    std::optional<mxf::TrackEncryption> encryption;
    if (context.encryption) {
        encryption = context.encryption->Picture();
        package.keyIds[picture.assetId] = encryption->keyId;
    }
    ContinuedTrack track;
    if (journal.Resuming()) {
        track = context.components.continuePictureWriter(path, picture, encryption);
        journal.Continued(*track.writer);
    } else {
        track.writer = context.components.makePictureWriter(path, picture, encryption);
    }
    mxf::MxfFileWriter& writer = *track.writer;
    package.pictureTracks[picture.assetId] = name;

    const host_api::HostTime start = context.record.startTime;
    const host_api::HostTime first = F * (start / F);
    const host_api::HostTime limit = F * (context.record.endTime / F);
    const std::int64_t kept = writer.FramesWritten();
    if (kept > (limit - first) / F) {
        BOOST_THROW_EXCEPTION(ExportError("the picture track file " + base::Utf8FromWide(path) + " holds " +
                                          std::to_string(kept) + " frames, more than the export's " +
                                          std::to_string((limit - first) / F)));
    }

    host_api::HostResult result = host_api::kResultOk;
    {
        const std::size_t threads =
            context.components.concurrency > 0 ? context.components.concurrency : settings.threads;
        EncodePipeline pipeline(context.components, encoderSettings, writer, threads);
        if (!track.lastFrame.empty()) {
            pipeline.ContinueAfter(track.lastFrame);
        }
        FrameStep step(context, pipeline.Executor());
        auto frameNumber = static_cast<std::int32_t>(kept);
        for (host_api::HostTime t = first + kept * F; t <= limit - F; t += F, ++frameNumber) {
            std::uint16_t* samples = pipeline.NextSamples();
            if (step.Render(t, samples)) {
                pipeline.SubmitEncode(frameNumber);
            } else {
                pipeline.SubmitRepeat(frameNumber);
            }
            journal.FramesWritten(writer);
            const float fraction = static_cast<float>(t - start) / static_cast<float>(duration) * videoShare;
            host_api::HostResult report =
                context.instance.exportProgressSuite->updateProgress(context.record.exporterId, fraction);
            if (report == host_api::kResultPaused) {
                context.instance.exportProgressSuite->waitWhilePaused(context.record.exporterId);
                report = host_api::kResultOk;
            }
            if (report == host_api::kResultCancelled) {
                result = host_api::kResultCancelled;
                break;
            }
        }
        pipeline.Flush();
    }
    renderer.reset();
    writer.Finish();
    picture.duration = writer.FramesWritten();
    journal.PictureFinished(picture.duration);
    return result;
}

}  // namespace vantrel::exportjob
