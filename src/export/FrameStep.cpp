#include "export/FrameStep.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "base/Exception.h"
#include "export/ExportError.h"
#include "export/ParamIds.h"
#include "export/XyzConversion.h"

namespace vantrel::exportjob {
namespace {

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Disposes the host's pixel buffer on every path.
class PixelBufferLease {
public:
    PixelBufferLease(const host_api::PixelBufferSuite& suite, host_api::PixelBufferHandle handle)
        : _suite(suite), _handle(handle) {}
    ~PixelBufferLease() {
        if (_handle != nullptr) {
            _suite.dispose(_handle);
        }
    }
    PixelBufferLease(const PixelBufferLease&) = delete;
    PixelBufferLease& operator=(const PixelBufferLease&) = delete;

private:
    const host_api::PixelBufferSuite& _suite;
    host_api::PixelBufferHandle _handle;
};

}  // namespace

FrameStep::FrameStep(const ExportContext& context, const j2k::Executor& executor)
    : _context(context), _executor(executor) {}

bool FrameStep::Render(host_api::HostTime t, std::uint16_t* samples) {
    const ExportSettings& settings = _context.settings;
    const HostParameters& parameters = _context.parameters;
    const std::int32_t width = parameters.Integer(paramid::VideoWidth);
    const std::int32_t height = parameters.Integer(paramid::VideoHeight);
    const auto aspect = parameters.Pair(paramid::VideoAspect);
    if (width != settings.width || height != settings.height) {
        BOOST_THROW_EXCEPTION(ExportError("the picture size changed during the export, from " +
                                          std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                                          " to " + std::to_string(width) + "x" + std::to_string(height)));
    }

    host_api::RenderParams request{};
    request.pixelFormats = kRequestedFormats;
    request.pixelFormatCount = static_cast<std::int32_t>(std::size(kRequestedFormats));
    request.width = width;
    request.height = height;
    request.pixelAspectNumerator = aspect.first;
    request.pixelAspectDenominator = aspect.second;
    request.renderQuality = host_api::kRenderQualityHigh;
    request.fieldType = host_api::kFieldTypeProgressive;
    request.deinterlace = 0;
    request.deinterlaceQuality = host_api::kRenderQualityHigh;
    request.compositeOnBlack = 1;

    host_api::RenderResult rendered{};
    const host_api::HostResult result = _context.instance.sequenceRenderSuite->renderVideoFrame(
        static_cast<host_api::RendererId>(_context.instance.videoRendererId), t, &request, 0,
        host_api::kPixelFormatConform, &rendered);
    if (result == host_api::kResultFrameSkipped) {
        return false;
    }
    if (result != host_api::kResultOk) {
        BOOST_THROW_EXCEPTION(ExportError("the host could not render the frame at " + std::to_string(t) +
                                          " ticks (result " + Hex(static_cast<std::uint32_t>(result)) + ")"));
    }

    const host_api::PixelBufferSuite& pixelSuite = *_context.instance.pixelBufferSuite;
    const PixelBufferLease lease(pixelSuite, rendered.pixelBuffer);
    if (rendered.pixelBuffer == nullptr) {
        BOOST_THROW_EXCEPTION(ExportError("the host rendered no pixel buffer at " + std::to_string(t) + " ticks"));
    }
    char* pixels = nullptr;
    std::int32_t rowBytes = 0;
    std::uint32_t format = 0;
    pixelSuite.getPixels(rendered.pixelBuffer, 0, &pixels);
    pixelSuite.getRowBytes(rendered.pixelBuffer, &rowBytes);
    pixelSuite.getPixelFormat(rendered.pixelBuffer, &format);
    const bool deep = format == host_api::kPixelFormatBgra16;
    if (!deep && format != host_api::kPixelFormatConform) {
        BOOST_THROW_EXCEPTION(ExportError("the host rendered pixel format " + Hex(format) + " at " + std::to_string(t) +
                                          " ticks; only 8-bit BGRA (" + Hex(host_api::kPixelFormatConform) +
                                          ") and 16-bit BGRA (" + Hex(host_api::kPixelFormatBgra16) + ") can be read"));
    }
    const std::int64_t pixelBytes = deep ? 8 : 4;
    if (static_cast<std::int64_t>(rowBytes) < static_cast<std::int64_t>(width) * pixelBytes ||
        (deep && rowBytes % 2 != 0)) {
        BOOST_THROW_EXCEPTION(ExportError("the host rendered rows of " + std::to_string(rowBytes) +
                                          " bytes for a width of " + std::to_string(width) + " pixels of " +
                                          std::to_string(pixelBytes) + " bytes at " + std::to_string(t) + " ticks"));
    }
    if (pixels == nullptr) {
        BOOST_THROW_EXCEPTION(ExportError("the host rendered no pixels at " + std::to_string(t) + " ticks"));
    }
    const auto* firstRow = reinterpret_cast<const std::uint8_t*>(pixels);
    if (deep) {
        ConvertBgra16ToXyz(firstRow, rowBytes, width, height, samples, _executor);
    } else {
        ConvertBgraToXyz(firstRow, rowBytes, width, height, samples, _executor);
    }
    return true;
}

}  // namespace vantrel::exportjob
