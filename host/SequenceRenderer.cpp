#include "host/SequenceRenderer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "host/HostError.h"

namespace vantrel::hosting {
namespace {

// Larger pictures than any cinema container; beyond this a request is a fault, not a picture.
constexpr std::int32_t kLargestSide = 16384;

// Each pixel of the buffer, as four samples of type Sample.
template <typename Sample, typename Visit>
void ForEachPixel(PixelBuffer& buffer, Visit visit) {
    for (std::int32_t y = 0; y < buffer.Height(); ++y) {
        auto* row = reinterpret_cast<Sample*>(buffer.FirstRow() + static_cast<std::size_t>(y) *
                                                                      static_cast<std::size_t>(buffer.RowBytes()));
        for (std::int32_t x = 0; x < buffer.Width(); ++x) {
            visit(row + static_cast<std::size_t>(x) * 4);
        }
    }
}

template <typename Sample>
void CompositeOnBlack(PixelBuffer& buffer) {
    constexpr std::uint32_t kOpaque = std::numeric_limits<Sample>::max();
    ForEachPixel<Sample>(buffer, [](Sample* pixel) {
        const std::uint32_t alpha = pixel[3];
        if (alpha != kOpaque) {
            for (std::size_t c = 0; c < 3; ++c) {
                pixel[c] = static_cast<Sample>((pixel[c] * alpha + kOpaque / 2) / kOpaque);
            }
            pixel[3] = static_cast<Sample>(kOpaque);
        }
    });
}

template <typename Sample>
void SetAlpha(PixelBuffer& buffer, std::uint8_t alpha) {
    const auto value = static_cast<Sample>(alpha * (std::numeric_limits<Sample>::max() / 255));
    ForEachPixel<Sample>(buffer, [value](Sample* pixel) { pixel[3] = value; });
}

}  // namespace

SequenceRenderer::SequenceRenderer(const HostClock& clock, PixelBufferPool& pixelBuffers,
                                   std::unique_ptr<FrameSource> source)
    : _clock(clock), _pixelBuffers(pixelBuffers), _source(std::move(source)) {}

void SequenceRenderer::SetFrameSource(std::unique_ptr<FrameSource> source) { _source = std::move(source); }

void SequenceRenderer::SetRowPadding(std::int32_t bytes) {
    if (bytes < 0) {
        throw std::invalid_argument("SequenceRenderer::SetRowPadding: negative padding " + std::to_string(bytes));
    }
    _rowPadding = bytes;
}

host_api::HostResult SequenceRenderer::MakeRenderer(host_api::ExporterId exporterId, host_api::HostTime ticksPerFrame,
                                                    host_api::RendererId& outRenderer) {
    if (ticksPerFrame <= 0) {
        return kResultHostError;
    }
    _renderers.push_back(VideoRendererRecord{exporterId, ticksPerFrame, false});
    outRenderer = static_cast<host_api::RendererId>(_renderers.size());
    return host_api::kResultOk;
}

host_api::HostResult SequenceRenderer::ReleaseRenderer(host_api::ExporterId exporterId, host_api::RendererId renderer) {
    if (renderer == 0 || renderer > _renderers.size()) {
        return kResultHostError;
    }
    VideoRendererRecord& record = _renderers[renderer - 1];
    if (record.released || record.exporterId != exporterId) {
        return kResultHostError;
    }
    record.released = true;
    return host_api::kResultOk;
}

std::size_t SequenceRenderer::LiveRenderers() const {
    return static_cast<std::size_t>(std::count_if(_renderers.begin(), _renderers.end(),
                                                  [](const VideoRendererRecord& record) { return !record.released; }));
}

host_api::HostResult SequenceRenderer::Render(host_api::RendererId renderer, host_api::HostTime time,
                                              const host_api::RenderParams* params, std::int32_t cacheFlags,
                                              std::uint32_t conformFormat, host_api::RenderResult* outResult) {
    RenderRequest& request =
        _requests.emplace_back(RenderRequest{renderer, time, {}, {}, cacheFlags, conformFormat, 0});
    if (params != nullptr) {
        request.params = *params;
        request.params.pixelFormats = nullptr;
        if (params->pixelFormats != nullptr && params->pixelFormatCount > 0) {
            request.pixelFormats.assign(params->pixelFormats, params->pixelFormats + params->pixelFormatCount);
        }
    }
    const bool live = renderer != 0 && renderer <= _renderers.size() && !_renderers[renderer - 1].released;
    if (!live || params == nullptr || outResult == nullptr || conformFormat != host_api::kPixelFormatConform) {
        request.result = kResultHostError;
    } else if (const auto scripted = _results.Next()) {
        outResult->pixelBuffer = nullptr;
        request.result = *scripted;
    } else {
        try {
            request.result = Draw(time, *params, DepthFor(request.pixelFormats), *outResult);
        } catch (...) {
            request.result = kResultHostError;
            throw;
        }
    }
    return request.result;
}

// The first requested format this host offers for the source; the conform format when there is none.
SampleDepth SequenceRenderer::DepthFor(const std::vector<std::uint32_t>& requestedFormats) const {
    for (const std::uint32_t format : requestedFormats) {
        if (format == host_api::kPixelFormatBgra8) {
            return SampleDepth::Eight;
        }
        if (format == host_api::kPixelFormatBgra16 && _offersSixteenBits && _source->Depth() == SampleDepth::Sixteen) {
            return SampleDepth::Sixteen;
        }
    }
    return SampleDepth::Eight;
}

host_api::HostResult SequenceRenderer::Draw(host_api::HostTime time, const host_api::RenderParams& params,
                                            SampleDepth depth, host_api::RenderResult& outResult) {
    const std::int32_t width = params.width;
    const std::int32_t height = params.height;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        return kResultHostError;
    }
    const bool deep = depth == SampleDepth::Sixteen;
    const std::uint32_t format = deep ? host_api::kPixelFormatBgra16 : host_api::kPixelFormatConform;
    // Deep rows stay on whole samples, so that the source can write them as such.
    const std::int32_t padding = deep ? _rowPadding + _rowPadding % 2 : _rowPadding;
    const std::int32_t rowBytes = width * PixelBuffer::BytesPerPixel(format) + padding;
    auto buffer = std::make_unique<PixelBuffer>(width, height, rowBytes,
                                                std::max(rowBytes, _reportedRowBytes.value_or(0)), format);
    _source->Render(time, _clock.TicksPerSecond(), width, height, buffer->TopRow(), buffer->TopDownStep(), depth);
    if (params.compositeOnBlack != 0) {
        deep ? CompositeOnBlack<std::uint16_t>(*buffer) : CompositeOnBlack<std::uint8_t>(*buffer);
    }
    if (_deliveredAlpha) {
        deep ? SetAlpha<std::uint16_t>(*buffer, *_deliveredAlpha) : SetAlpha<std::uint8_t>(*buffer, *_deliveredAlpha);
    }
    buffer->SetReported(_reportedRowBytes.value_or(rowBytes), _reportedFormat.value_or(format));
    outResult.pixelBuffer = &_pixelBuffers.Add(std::move(buffer));
    return host_api::kResultOk;
}

}  // namespace vantrel::hosting
