#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/CallScript.h"
#include "host/FrameSource.h"
#include "host/HostClock.h"
#include "host/PixelBufferPool.h"
#include "host_api/HostResults.h"
#include "host_api/HostTypes.h"
#include "host_api/RenderRecords.h"

namespace vantrel::hosting {

/// A video renderer the plug-in made.
struct VideoRendererRecord {
    host_api::ExporterId exporterId;
    host_api::HostTime ticksPerFrame;
    bool released;
};

/// One render call as the plug-in made it, with the answer it got.
struct RenderRequest {
    host_api::RendererId renderer;
    host_api::HostTime time;
    host_api::RenderParams params;            // its pixel-format pointer is not kept ...
    std::vector<std::uint32_t> pixelFormats;  // ... the formats are
    std::int32_t cacheFlags;
    std::uint32_t conformFormat;
    host_api::HostResult result;
};

/// The sequence render suite over a FrameSource. Each render draws the requested width × height
/// into a new bottom-up pixel buffer of the pool, composites it on black when asked (colour scaled
/// by alpha, alpha then opaque), and can be made to misbehave: padded rows, a reported pitch or
/// pixel format other than the real one, another alpha, or a chosen result instead of a frame.
///
/// The buffer holds 16-bit BGRA (host_api::kPixelFormatBgra16) when the plug-in requests it before
/// 8-bit BGRA, the host offers it and the source is deeper than 8 bits; otherwise the conform format,
/// as a host does with formats it does not know.
class SequenceRenderer {
public:
    SequenceRenderer(const HostClock& clock, PixelBufferPool& pixelBuffers, std::unique_ptr<FrameSource> source);

    void SetFrameSource(std::unique_ptr<FrameSource> source);
    FrameSource& Source() { return *_source; }

    /// Bytes added after each row's pixels (real padding: pitch = width × 4 + padding, or width × 8
    /// + padding rounded up to whole samples); at least 0, std::invalid_argument otherwise.
    void SetRowPadding(std::int32_t bytes);
    /// Whether the host offers 16-bit BGRA (it does unless told otherwise); a host that does not
    /// renders every frame in the conform format.
    void OfferSixteenBits(bool offered) { _offersSixteenBits = offered; }
    /// The pitch reported instead of the real one (too small, negative or larger); no value: the real.
    void SetReportedRowBytes(std::optional<std::int32_t> rowBytes) { _reportedRowBytes = rowBytes; }
    /// The pixel format reported instead of the conform format the pixels are in.
    void SetReportedPixelFormat(std::optional<std::uint32_t> format) { _reportedFormat = format; }
    /// Every delivered pixel's alpha, after compositing (× 257 in 16-bit pixels).
    void SetDeliveredAlpha(std::optional<std::uint8_t> alpha) { _deliveredAlpha = alpha; }
    /// Render call `callIndex` (from 0) answers `result` and delivers no pixel buffer, e.g.
    /// kResultFrameSkipped.
    void ScriptResult(std::size_t callIndex, host_api::HostResult result) { _results.Set(callIndex, result); }

    // The suite's operations. Unknown or released renderers and unusable arguments are refused.
    [[nodiscard]] host_api::HostResult MakeRenderer(host_api::ExporterId exporterId, host_api::HostTime ticksPerFrame,
                                                    host_api::RendererId& outRenderer);
    [[nodiscard]] host_api::HostResult ReleaseRenderer(host_api::ExporterId exporterId, host_api::RendererId renderer);
    [[nodiscard]] host_api::HostResult Render(host_api::RendererId renderer, host_api::HostTime time,
                                              const host_api::RenderParams* params, std::int32_t cacheFlags,
                                              std::uint32_t conformFormat, host_api::RenderResult* outResult);

    /// Renderers by identifier - 1.
    const std::vector<VideoRendererRecord>& Renderers() const { return _renderers; }
    std::size_t LiveRenderers() const;
    const std::vector<RenderRequest>& Requests() const { return _requests; }

private:
    host_api::HostResult Draw(host_api::HostTime time, const host_api::RenderParams& params, SampleDepth depth,
                              host_api::RenderResult& outResult);
    SampleDepth DepthFor(const std::vector<std::uint32_t>& requestedFormats) const;

    const HostClock& _clock;
    PixelBufferPool& _pixelBuffers;
    std::unique_ptr<FrameSource> _source;
    std::int32_t _rowPadding = 0;
    bool _offersSixteenBits = true;
    std::optional<std::int32_t> _reportedRowBytes;
    std::optional<std::uint32_t> _reportedFormat;
    std::optional<std::uint8_t> _deliveredAlpha;
    CallScript _results;
    std::vector<VideoRendererRecord> _renderers;
    std::vector<RenderRequest> _requests;
};

}  // namespace vantrel::hosting
