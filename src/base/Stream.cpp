#include "base/Stream.h"

#include <array>

namespace vantrel::base {

Stream::~Stream() = default;

std::uint8_t Stream::ReadByte() {
    std::uint8_t value = 0;
    return Read(&value, 0, 1) == 0 ? 255 : value;
}

void Stream::WriteByte(std::uint8_t value) { Write(&value, 0, 1); }

void Stream::CopyTo(Stream& destination) {
    const std::uint64_t saved = Position();
    Seek(0, SeekOrigin::Begin);
    std::array<std::uint8_t, 4096> block{};
    for (std::uint64_t n = Read(block.data(), 0, block.size()); n != 0; n = Read(block.data(), 0, block.size())) {
        destination.Write(block.data(), 0, n);
    }
    Seek(static_cast<std::int64_t>(saved), SeekOrigin::Begin);
}

}  // namespace vantrel::base
