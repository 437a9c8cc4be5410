#include "host/SequenceRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/HostError.h"

namespace vantrel::hosting {
namespace {

// Larger pictures than any cinema container; beyond this a request is a fault, not a picture.
constexpr std::int32_t kLargestSide = 16384;

void CompositeOnBlack(PixelBuffer& buffer) {
    const auto pixelBytes = static_cast<std::size_t>(buffer.Width()) * 4;
    for (std::int32_t y = 0; y < buffer.Height(); ++y) {
        std::uint8_t* row =
            buffer.FirstRow() + static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer.RowBytes());
        for (std::size_t i = 0; i < pixelBytes; i += 4) {
            const unsigned alpha = row[i + 3];
            if (alpha != 255) {
                for (std::size_t c = 0; c < 3; ++c) {
                    row[i + c] = static_cast<std::uint8_t>((row[i + c] * alpha + 127) / 255);
                }
                row[i + 3] = 255;
            }
        }
    }
}

void SetAlpha(PixelBuffer& buffer, std::uint8_t alpha) {
    const auto pixelBytes = static_cast<std::size_t>(buffer.Width()) * 4;
    for (std::int32_t y = 0; y < buffer.Height(); ++y) {
        std::uint8_t* row =
            buffer.FirstRow() + static_cast<std::size_t>(y) * static_cast<std::size_t>(buffer.RowBytes());
        for (std::size_t i = 3; i < pixelBytes; i += 4) {
            row[i] = alpha;
        }
    }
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
            request.result = Draw(time, *params, *outResult);
        } catch (...) {
            request.result = kResultHostError;
            throw;
        }
    }
    return request.result;
}

host_api::HostResult SequenceRenderer::Draw(host_api::HostTime time, const host_api::RenderParams& params,
                                            host_api::RenderResult& outResult) {
    const std::int32_t width = params.width;
    const std::int32_t height = params.height;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        return kResultHostError;
    }
    const std::int32_t rowBytes = width * 4 + _rowPadding;
    auto buffer = std::make_unique<PixelBuffer>(
        width, height, rowBytes, std::max(rowBytes, _reportedRowBytes.value_or(0)), host_api::kPixelFormatConform);
    _source->Render(time, _clock.TicksPerSecond(), width, height, buffer->TopRow(), buffer->TopDownStep());
    if (params.compositeOnBlack != 0) {
        CompositeOnBlack(*buffer);
    }
    if (_deliveredAlpha) {
        SetAlpha(*buffer, *_deliveredAlpha);
    }
    buffer->SetReported(_reportedRowBytes.value_or(rowBytes), _reportedFormat.value_or(host_api::kPixelFormatConform));
    outResult.pixelBuffer = &_pixelBuffers.Add(std::move(buffer));
    return host_api::kResultOk;
}

}  // namespace vantrel::hosting
