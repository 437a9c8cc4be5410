#include "base/MemoryStream.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/Exception.h"

namespace vantrel::base {

MemoryStream::MemoryStream(std::uint64_t initialCapacity) {
    _buffer.reserve(std::max<std::uint64_t>(initialCapacity, 4096));
}

void MemoryStream::CheckInvariant() const {
    assert(_position >= 0 && static_cast<std::uint64_t>(_position) <= _buffer.size());
}

std::uint64_t MemoryStream::Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) {
    CheckInvariant();
    if (buffer == nullptr) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Buffer cannot be null."));
    }
    const std::uint64_t n = std::min<std::uint64_t>(count, _buffer.size() - static_cast<std::uint64_t>(_position));
    if (n != 0) {
        std::memcpy(buffer + offset, _buffer.data() + _position, n);
        _position += static_cast<std::int64_t>(n);
    }
    return n;
}

std::uint64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    CheckInvariant();
    const std::uint64_t sum = static_cast<std::uint64_t>(_position) + static_cast<std::uint64_t>(offset);
    if (sum > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        BOOST_THROW_EXCEPTION(
            std::out_of_range("xMemoryStream length must be non-negative and less than 2^63 - 1 - origin."));
    }
    std::int64_t target = 0;
    switch (origin) {
        case SeekOrigin::Begin:
            if (offset < 0) {
                BOOST_THROW_EXCEPTION(std::out_of_range("Unable to seek to before stream start location"));
            }
            target = offset;
            break;
        case SeekOrigin::Current:
            target = _position + offset;
            break;
        case SeekOrigin::End:
            target = static_cast<std::int64_t>(_buffer.size()) + offset;
            break;
        default:
            BOOST_THROW_EXCEPTION(std::invalid_argument("Invalid seek origin"));
    }
    _position = target;
    if (static_cast<std::uint64_t>(_position) > _buffer.size()) {
        _buffer.resize(static_cast<std::size_t>(_position));
    }
    return static_cast<std::uint64_t>(_position);
}

void MemoryStream::Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) {
    CheckInvariant();
    if (buffer == nullptr) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Buffer cannot be null."));
    }
    const std::uint64_t end = static_cast<std::uint64_t>(_position) + count;
    if (end > _buffer.size()) {
        _buffer.resize(static_cast<std::size_t>(end));
    }
    if (count != 0) {
        std::memcpy(_buffer.data() + _position, buffer + offset, count);
        _position += static_cast<std::int64_t>(count);
    }
}

void MemoryStream::CopyTo(Stream& destination) {
    CheckInvariant();
    if (!_buffer.empty()) {
        destination.Write(_buffer.data(), 0, _buffer.size());
    }
}

}  // namespace vantrel::base
