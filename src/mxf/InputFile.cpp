// Reading a track file at chosen offsets: SMPTE 336M (keys and BER lengths).
#include "mxf/InputFile.h"

#include <algorithm>
#include <cerrno>

#include <boost/throw_exception.hpp>

#include "base/FileError.h"
#include "mxf/MxfFormatError.h"

namespace vantrel::mxf {

namespace {

// The smallest KLV: a key and a one-byte BER length.
constexpr std::uint64_t kMinimumKlvSize = 17;

[[noreturn]] void FailTruncated(const std::string& path, std::uint64_t offset, const std::string& reason) {
    BOOST_THROW_EXCEPTION(MxfFormatError(path, offset, reason, MxfFormatError::Fault::Truncated));
}

}  // namespace

InputFile::InputFile(std::string path) : _path(std::move(path)), _file(_path, std::ios::binary) {
    if (!_file) {
        BOOST_THROW_EXCEPTION(
            base::FileError("MXF track file", _path, "open", "cannot open the file for reading", errno));
    }
    _file.seekg(0, std::ios::end);
    const std::streamoff end = _file.tellg();
    if (end < 0) {
        BOOST_THROW_EXCEPTION(base::FileError("MXF track file", _path, "open", "cannot measure the file", errno));
    }
    _size = static_cast<std::uint64_t>(end);
}

void InputFile::Read(std::uint64_t offset, std::uint8_t* into, std::size_t size) {
    _file.clear();
    _file.seekg(static_cast<std::streamoff>(offset));
    _file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(_file.gcount()) != size) {
        BOOST_THROW_EXCEPTION(base::FileError("MXF track file", _path, "read",
                                              "the file ended at byte " + std::to_string(offset + _file.gcount()) +
                                                  " while " + std::to_string(size) + " bytes at byte " +
                                                  std::to_string(offset) + " were read",
                                              0));
    }
}

std::vector<std::uint8_t> InputFile::ReadAt(std::uint64_t offset, std::uint64_t size, const char* what) {
    if (offset > _size || size > _size - offset) {
        FailTruncated(_path, offset,
                      std::string(what) + " of " + std::to_string(size) +
                          " bytes runs past the end of the file at byte " + std::to_string(_size));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    Read(offset, bytes.data(), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> InputFile::ReadKlv(std::uint64_t offset, KlvHeader& header, const char* what) {
    const std::uint64_t headerBytes = std::min<std::uint64_t>(16 + 9, offset < _size ? _size - offset : 0);
    if (headerBytes < kMinimumKlvSize) {
        FailTruncated(
            _path, offset,
            std::string(what) + " is expected here, past the end of the file at byte " + std::to_string(_size));
    }
    const std::vector<std::uint8_t> start = ReadAt(offset, headerBytes, what);
    ByteReader reader(start, offset, _path);
    header.key = reader.Array16();
    header.length = reader.Ber();
    header.headerSize = reader.Offset() - offset;
    return ReadAt(offset + header.headerSize, header.length, what);
}

}  // namespace vantrel::mxf
