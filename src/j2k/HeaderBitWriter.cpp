#include "j2k/HeaderBitWriter.h"

namespace vantrel::j2k {

void HeaderBitWriter::Bit(int bit) {
    _byte = (_byte << 1) | static_cast<std::uint32_t>(bit & 1);
    if (++_bits == _capacity) {
        _out.push_back(static_cast<std::uint8_t>(_byte));
        _capacity = _byte == 0xFF ? 7 : 8;
        _byte = 0;
        _bits = 0;
    }
}

void HeaderBitWriter::Bits(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        Bit(static_cast<int>((value >> i) & 1));
    }
}

void HeaderBitWriter::Flush() {
    if (_bits > 0) {
        _byte <<= _capacity - _bits;
        _out.push_back(static_cast<std::uint8_t>(_byte));
        _capacity = _byte == 0xFF ? 7 : 8;
        _byte = 0;
        _bits = 0;
    }
    if (_capacity == 7) {
        _out.push_back(0);
        _capacity = 8;
    }
}

}  // namespace vantrel::j2k
