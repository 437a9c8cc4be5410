#pragma once
#include <cstdint>
#include <vector>

#include "base/Stream.h"

namespace vantrel::base {

/// A growable in-memory stream. Seeking past the end lengthens it with zero bytes at once.
class MemoryStream : public Stream {
public:
    // Reserves the larger of initialCapacity and 4096 bytes.
    explicit MemoryStream(std::uint64_t initialCapacity = 0);

    bool CanRead() override { return true; }
    bool CanSeek() override { return true; }
    bool CanWrite() override { return true; }
    std::uint64_t Length() override { return _buffer.size(); }
    std::uint64_t Position() override { return static_cast<std::uint64_t>(_position); }
    void Flush() override {}
    std::uint64_t Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override;
    std::uint64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override;
    // One Write of the whole contents to the destination; the position is neither used nor changed.
    void CopyTo(Stream& destination) override;
    // Valid until the next operation that grows the stream.
    virtual std::uint8_t* GetBuffer() { return _buffer.data(); }

    std::uint64_t Capacity() const { return _buffer.capacity(); }
    // Empties the stream for reuse; its capacity stays.
    void Clear() {
        _buffer.clear();
        _position = 0;
    }

private:
    void CheckInvariant() const;

    std::vector<std::uint8_t> _buffer;
    std::int64_t _position = 0;
};

}  // namespace vantrel::base
