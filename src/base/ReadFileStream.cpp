#include "base/ReadFileStream.h"

#include <cassert>
#include <stdexcept>

#include "base/Exception.h"
#include "base/FileStreamSupport.h"
#include "base/Guard.h"
#include "base/WideText.h"

namespace vantrel::base {

ReadFileStream::ReadFileStream(const std::wstring& path) {
    _file.open(detail::PlatformPath(path), std::ios::in | std::ios::binary);
    if (!_file.is_open()) {
        BOOST_THROW_EXCEPTION(base::Exception("Could not open file for reading '" + Utf8FromWide(path) + "'"));
    }
    _file.seekg(0, std::ios::end);
    _length = static_cast<std::uint64_t>(static_cast<std::streamoff>(_file.tellg()));
    _file.seekg(0, std::ios::beg);
}

void ReadFileStream::EnsureFileOpened() {
    if (!_file.is_open()) {
        BOOST_THROW_EXCEPTION(IOException("File is not opened for reading!"));
    }
}

bool ReadFileStream::CanRead() {
    EnsureFileOpened();
    return true;
}

bool ReadFileStream::CanSeek() {
    EnsureFileOpened();
    return true;
}

bool ReadFileStream::CanWrite() {
    EnsureFileOpened();
    return false;
}

std::uint64_t ReadFileStream::Length() {
    EnsureFileOpened();
    return _length;
}

std::uint64_t ReadFileStream::Position() {
    EnsureFileOpened();
    // At the end of the file a read sets eof, after which tellg reports -1; the position is then the length.
    if (_file.eof()) {
        return _length;
    }
    return static_cast<std::uint64_t>(static_cast<std::streamoff>(_file.tellg()));
}

void ReadFileStream::Flush() { EnsureFileOpened(); }

std::uint64_t ReadFileStream::Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) {
    Guard::IsNotNull(buffer, "buffer");
    EnsureFileOpened();
    if (_file.eof()) {
        return 0;
    }
    _file.read(reinterpret_cast<char*>(buffer + offset), static_cast<std::streamsize>(count));
    return static_cast<std::uint64_t>(_file.gcount());
}

std::uint64_t ReadFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    EnsureFileOpened();
    const std::ios_base::seekdir direction = detail::SeekOriginToIosOrigin(origin);
    _file.clear();
    _file.seekg(offset, direction);
    const auto position = static_cast<std::int64_t>(static_cast<std::streamoff>(_file.tellg()));
    assert(position >= 0 && static_cast<std::uint64_t>(position) <= _length);
    return static_cast<std::uint64_t>(position);
}

void ReadFileStream::Write(const std::uint8_t*, std::uint64_t, std::uint64_t) {
    BOOST_THROW_EXCEPTION(IOException("Attempt to write into readonly stream"));
}

}  // namespace vantrel::base
