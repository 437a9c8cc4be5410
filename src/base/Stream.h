#pragma once
#include <cstdint>

namespace vantrel::base {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

/// A byte stream. Offsets in Read and Write are offsets into the caller's buffer, not stream positions.
class Stream {
public:
    virtual ~Stream() = 0;
    virtual bool CanRead() = 0;
    virtual bool CanSeek() = 0;
    virtual bool CanWrite() = 0;
    virtual std::uint64_t Length() = 0;
    virtual std::uint64_t Position() = 0;
    virtual void Flush() = 0;
    virtual std::uint64_t Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) = 0;
    // The byte read, or 255 at the end of the stream.
    virtual std::uint8_t ReadByte();
    virtual std::uint64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) = 0;
    virtual void WriteByte(std::uint8_t value);
    // Copies the whole stream, whatever the position, which it restores.
    virtual void CopyTo(Stream& destination);
};

}  // namespace vantrel::base
