#pragma once
#include <cstdint>
#include <vector>

namespace vantrel::j2k {

/// Writes packet-header bits most significant first, with the bit stuffing of ISO/IEC 15444-1 B.10.1: after a
/// byte 0xFF the next byte carries only seven bits, its top bit 0.
class HeaderBitWriter {
public:
    /// Appends the bytes to out, which must outlive the writer.
    explicit HeaderBitWriter(std::vector<std::uint8_t>& out) : _out(out) {}

    void Bit(int bit);
    /// The low count bits of value, the most significant first.
    void Bits(std::uint32_t value, int count);
    /// Pads the last byte with zeros; when the header would end in 0xFF, a further zero byte follows, since a
    /// reader then expects a stuffed bit.
    void Flush();

private:
    std::vector<std::uint8_t>& _out;
    std::uint32_t _byte = 0;
    int _bits = 0;
    int _capacity = 8;
};

}  // namespace vantrel::j2k
