#include "base/WriteFileStream.h"

#include <stdexcept>

#include "base/Exception.h"
#include "base/FileStreamSupport.h"
#include "base/Guard.h"
#include "base/WideText.h"

namespace vantrel::base {

WriteFileStream::WriteFileStream(const std::wstring& path) : _path(Utf8FromWide(path)) {
    _file.open(detail::PlatformPath(path), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!_file.is_open()) {
        BOOST_THROW_EXCEPTION(std::runtime_error("Could not open file for writting '" + _path + "'"));
    }
}

void WriteFileStream::EnsureFileOpened() {
    if (!_file.is_open()) {
        BOOST_THROW_EXCEPTION(IOException("File is not opened for writing!"));
    }
}

void WriteFileStream::CheckWritten(const char* operation) {
    if (!_file.good()) {
        _file.clear();
        BOOST_THROW_EXCEPTION(IOException(std::string("Could not ") + operation + " file '" + _path + "'"));
    }
}

bool WriteFileStream::CanRead() {
    EnsureFileOpened();
    return false;
}

bool WriteFileStream::CanSeek() {
    EnsureFileOpened();
    return true;
}

bool WriteFileStream::CanWrite() {
    EnsureFileOpened();
    return true;
}

std::uint64_t WriteFileStream::Length() {
    EnsureFileOpened();
    return _length;
}

std::uint64_t WriteFileStream::Position() {
    EnsureFileOpened();
    return static_cast<std::uint64_t>(static_cast<std::streamoff>(_file.tellp()));
}

void WriteFileStream::Flush() {
    EnsureFileOpened();
    _file.flush();
    CheckWritten("flush");
}

void WriteFileStream::Close() {
    Flush();
    _file.close();
    CheckWritten("close");
}

std::uint64_t WriteFileStream::Read(std::uint8_t*, std::uint64_t, std::uint64_t) {
    BOOST_THROW_EXCEPTION(IOException("Attempt to read from writeonly stream"));
}

std::uint64_t WriteFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    EnsureFileOpened();
    _file.seekp(offset, detail::SeekOriginToIosOrigin(origin));
    CheckWritten("seek in");
    const std::uint64_t position = Position();
    _length = std::max(_length, position);
    return position;
}

void WriteFileStream::Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) {
    Guard::IsNotNull(buffer, "buffer");
    EnsureFileOpened();
    _file.write(reinterpret_cast<const char*>(buffer + offset), static_cast<std::streamsize>(count));
    CheckWritten("write to");
    _length = std::max(_length, Position());
}

}  // namespace vantrel::base
