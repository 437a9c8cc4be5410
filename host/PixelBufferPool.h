#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "host/HostResults.h"
#include "host/HostTypes.h"
#include "host/PixelBuffer.h"

namespace vantrel::hosting {

/// The pixel-buffer suite: owns every pixel buffer handed out until it is disposed, and counts
/// them so tests can assert all were disposed.
class PixelBufferPool {
public:
    /// Takes a buffer into the pool, which owns it from now on; its handle is its address.
    PixelBuffer& Add(std::unique_ptr<PixelBuffer> buffer);
    /// Null for a handle that is not (or no longer) live.
    PixelBuffer* Find(host::PixelBufferHandle handle);

    // The suite's operations; an unknown handle or a null out-argument is refused.
    [[nodiscard]] host::HostResult Dispose(host::PixelBufferHandle handle);
    [[nodiscard]] host::HostResult GetPixels(host::PixelBufferHandle handle, std::int32_t access, char** outPixels);
    [[nodiscard]] host::HostResult GetRowBytes(host::PixelBufferHandle handle, std::int32_t* outRowBytes);
    [[nodiscard]] host::HostResult GetPixelFormat(host::PixelBufferHandle handle, std::uint32_t* outFormat);

    std::size_t Outstanding() const { return _buffers.size(); }
    std::size_t Created() const { return _created; }
    std::size_t Disposed() const { return _disposed; }
    std::size_t InvalidDisposals() const { return _invalidDisposals; }

private:
    std::unordered_map<host::PixelBufferHandle, std::unique_ptr<PixelBuffer>> _buffers;
    std::size_t _created = 0;
    std::size_t _disposed = 0;
    std::size_t _invalidDisposals = 0;
};

}  // namespace vantrel::hosting
