#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vantrel::hosting {

/// One rendered frame in the host's layout: BOTTOM-UP, the first row in memory is the bottom row of
/// the picture. Rows are `RowBytes()` apart; padding bytes after each row's pixels hold 0xEE.
class PixelBuffer {
public:
    /// 8 for host_api::kPixelFormatBgra16, 4 for the conform format and any other.
    static std::int32_t BytesPerPixel(std::uint32_t format);

    /// `capacityRowBytes` (at least rowBytes) sizes the storage, so that a reader trusting a
    /// reported pitch larger than the real one stays inside it.
    PixelBuffer(std::int32_t width, std::int32_t height, std::int32_t rowBytes, std::int32_t capacityRowBytes,
                std::uint32_t format);

    std::int32_t Width() const { return _width; }
    std::int32_t Height() const { return _height; }
    std::int32_t RowBytes() const { return _rowBytes; }
    std::uint32_t Format() const { return _format; }
    /// The first row in memory (the bottom of the picture).
    std::uint8_t* FirstRow() { return _bytes.get(); }
    const std::uint8_t* FirstRow() const { return _bytes.get(); }
    /// The top row of the picture, and the (negative) step from one picture row to the next below.
    std::uint8_t* TopRow();
    std::int64_t TopDownStep() const { return -static_cast<std::int64_t>(_rowBytes); }

    /// Pitch and format as the pixel-buffer suite reports them; the real ones unless changed.
    std::int32_t ReportedRowBytes() const { return _reportedRowBytes; }
    std::uint32_t ReportedFormat() const { return _reportedFormat; }
    void SetReported(std::int32_t rowBytes, std::uint32_t format);

private:
    std::int32_t _width;
    std::int32_t _height;
    std::int32_t _rowBytes;
    std::uint32_t _format;
    std::int32_t _reportedRowBytes;
    std::uint32_t _reportedFormat;
    std::unique_ptr<std::uint8_t[]> _bytes;
};

}  // namespace vantrel::hosting
