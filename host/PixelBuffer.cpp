#include "host/PixelBuffer.h"

#include <algorithm>
#include <cstring>

#include "host_api/HostTypes.h"

namespace vantrel::hosting {
namespace {

constexpr std::uint8_t kPaddingByte = 0xEE;

}  // namespace

std::int32_t PixelBuffer::BytesPerPixel(std::uint32_t format) { return format == host_api::kPixelFormatBgra16 ? 8 : 4; }

PixelBuffer::PixelBuffer(std::int32_t width, std::int32_t height, std::int32_t rowBytes, std::int32_t capacityRowBytes,
                         std::uint32_t format)
    : _width(width),
      _height(height),
      _rowBytes(rowBytes),
      _format(format),
      _reportedRowBytes(rowBytes),
      _reportedFormat(format) {
    const auto rows = static_cast<std::size_t>(height);
    const auto pitch = static_cast<std::size_t>(rowBytes);
    const auto capacity = rows * static_cast<std::size_t>(std::max(rowBytes, capacityRowBytes));
    _bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    // Padding is marked, so that a reader that takes it for pixels is caught.
    const auto pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(format));
    if (pitch > pixelBytes) {
        for (std::size_t y = 0; y < rows; ++y) {
            std::memset(_bytes.get() + y * pitch + pixelBytes, kPaddingByte, pitch - pixelBytes);
        }
    }
    std::memset(_bytes.get() + rows * pitch, kPaddingByte, capacity - rows * pitch);
}

std::uint8_t* PixelBuffer::TopRow() {
    return _bytes.get() + static_cast<std::size_t>(_height - 1) * static_cast<std::size_t>(_rowBytes);
}

void PixelBuffer::SetReported(std::int32_t rowBytes, std::uint32_t format) {
    _reportedRowBytes = rowBytes;
    _reportedFormat = format;
}

}  // namespace vantrel::hosting
