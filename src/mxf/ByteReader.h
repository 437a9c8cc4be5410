#pragma once
// Bounds-checked reading of MXF bytes (SMPTE 377M 4.3: big-endian integers; SMPTE 336M: KLV keys
// and BER lengths). Every read checks the bytes left first; a read past them raises
// MxfFormatError naming the file offset, so nothing read from a file can lead outside its bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mxf/Types.h"

namespace vantrel::mxf {

/// The key and BER length that begin a KLV packet.
struct KlvHeader {
    Ul key{};
    std::uint64_t length = 0;      ///< bytes of the value
    std::uint64_t headerSize = 0;  ///< bytes of the key and the BER length
};

/// A cursor over bytes that came from offset `fileOffset` of the file at `path`.
class ByteReader {
public:
    /// `bytes` must outlive the reader; `path` is kept by reference and must too.
    ByteReader(std::span<const std::uint8_t> bytes, std::uint64_t fileOffset, const std::string& path)
        : _bytes(bytes), _fileOffset(fileOffset), _path(path) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    Rational ReadRational();
    /// 16 bytes: a UL, a key or a UUID.
    std::array<std::uint8_t, 16> Array16();
    Umid ReadUmid();
    /// UTF-16 big-endian units up to the end, as UTF-8 (a lone surrogate becomes U+FFFD).
    std::string Utf16ToEnd();
    /// A BER length (SMPTE 336M 6.3): the short form, or 0x80 + 1 to 8 bytes.
    std::uint64_t Ber();
    /// A key and its BER length; the value must fit in the bytes left.
    KlvHeader Klv();
    /// A batch or array header (count, item size) whose items must fit in the bytes left;
    /// an item size other than `itemSize` is refused.
    std::uint32_t BatchCount(std::uint32_t itemSize);

    /// The next `size` bytes, which must be there.
    std::span<const std::uint8_t> Bytes(std::uint64_t size);
    void Skip(std::uint64_t size) { Bytes(size); }
    /// A reader over the next `size` bytes; this one moves past them.
    ByteReader Sub(std::uint64_t size);

    std::uint64_t Remaining() const noexcept { return _bytes.size() - _position; }
    bool AtEnd() const noexcept { return _position == _bytes.size(); }
    /// The file offset of the next byte.
    std::uint64_t Offset() const noexcept { return _fileOffset + _position; }
    const std::string& Path() const noexcept { return _path; }

    /// Raises MxfFormatError at the offset of the next byte.
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    void Need(std::uint64_t size, const char* what) const;

    std::span<const std::uint8_t> _bytes;
    std::uint64_t _fileOffset;
    const std::string& _path;
    std::size_t _position = 0;
};

}  // namespace vantrel::mxf
