#include "host/PixelBufferPool.h"

#include "host/HostError.h"

namespace vantrel::hosting {

PixelBuffer& PixelBufferPool::Add(std::unique_ptr<PixelBuffer> buffer) {
    PixelBuffer& created = *buffer;
    _buffers.emplace(&created, std::move(buffer));
    ++_created;
    return created;
}

PixelBuffer* PixelBufferPool::Find(host_api::PixelBufferHandle handle) {
    const auto found = _buffers.find(handle);
    return found == _buffers.end() ? nullptr : found->second.get();
}

host_api::HostResult PixelBufferPool::Dispose(host_api::PixelBufferHandle handle) {
    if (_buffers.erase(handle) == 0) {
        ++_invalidDisposals;
        return kResultHostError;
    }
    ++_disposed;
    return host_api::kResultOk;
}

host_api::HostResult PixelBufferPool::GetPixels(host_api::PixelBufferHandle handle, std::int32_t, char** outPixels) {
    PixelBuffer* buffer = Find(handle);
    if (buffer == nullptr || outPixels == nullptr) {
        return kResultHostError;
    }
    *outPixels = reinterpret_cast<char*>(buffer->FirstRow());
    return host_api::kResultOk;
}

host_api::HostResult PixelBufferPool::GetRowBytes(host_api::PixelBufferHandle handle, std::int32_t* outRowBytes) {
    PixelBuffer* buffer = Find(handle);
    if (buffer == nullptr || outRowBytes == nullptr) {
        return kResultHostError;
    }
    *outRowBytes = buffer->ReportedRowBytes();
    return host_api::kResultOk;
}

host_api::HostResult PixelBufferPool::GetPixelFormat(host_api::PixelBufferHandle handle, std::uint32_t* outFormat) {
    PixelBuffer* buffer = Find(handle);
    if (buffer == nullptr || outFormat == nullptr) {
        return kResultHostError;
    }
    *outFormat = buffer->ReportedFormat();
    return host_api::kResultOk;
}

}  // namespace vantrel::hosting
