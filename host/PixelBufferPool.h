#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "host/PixelBuffer.h"
#include "host_api/HostResults.h"
#include "host_api/HostTypes.h"

namespace vantrel::hosting {

/// The pixel-buffer suite: owns every pixel buffer handed out until it is disposed, and counts
/// them so tests can assert all were disposed.
class PixelBufferPool {
public:
    /// Takes a buffer into the pool, which owns it from now on; its handle is its address.
    PixelBuffer& Add(std::unique_ptr<PixelBuffer> buffer);
    /// Null for a handle that is not (or no longer) live.
    PixelBuffer* Find(host_api::PixelBufferHandle handle);

    // The suite's operations; an unknown handle or a null out-argument is refused.
    [[nodiscard]] host_api::HostResult Dispose(host_api::PixelBufferHandle handle);
    [[nodiscard]] host_api::HostResult GetPixels(host_api::PixelBufferHandle handle, std::int32_t access,
                                                 char** outPixels);
    [[nodiscard]] host_api::HostResult GetRowBytes(host_api::PixelBufferHandle handle, std::int32_t* outRowBytes);
    [[nodiscard]] host_api::HostResult GetPixelFormat(host_api::PixelBufferHandle handle, std::uint32_t* outFormat);

    std::size_t Outstanding() const { return _buffers.size(); }
    std::size_t Created() const { return _created; }
    std::size_t Disposed() const { return _disposed; }
    std::size_t InvalidDisposals() const { return _invalidDisposals; }

private:
    std::unordered_map<host_api::PixelBufferHandle, std::unique_ptr<PixelBuffer>> _buffers;
    std::size_t _created = 0;
    std::size_t _disposed = 0;
    std::size_t _invalidDisposals = 0;
};

}  // namespace vantrel::hosting
