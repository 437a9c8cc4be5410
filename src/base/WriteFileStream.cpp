#include "base/WriteFileStream.h"

#include <algorithm>

#include "base/Exception.h"
#include "base/FileError.h"
#include "base/Guard.h"
#include "base/WideText.h"

namespace vantrel::base {

WriteFileStream::WriteFileStream(const std::wstring& path) : _path(Utf8FromWide(path)) {
    try {
        _file = std::make_unique<OutputFile>(_path);
    } catch (const FileError&) {
        BOOST_THROW_EXCEPTION(base::Exception("Could not open file for writting '" + _path + "'"));
    }
}

WriteFileStream::~WriteFileStream() {
    if (_file->IsOpen()) {
        try {
            _file->Close();
        } catch (...) {
            // A destructor reports nothing; Close is the call that reports.
        }
    }
}

void WriteFileStream::EnsureFileOpened() {
    if (!_file->IsOpen()) {
        BOOST_THROW_EXCEPTION(IOException("File is not opened for writing!"));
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
    return _file->Position();
}

void WriteFileStream::Flush() {
    EnsureFileOpened();
    _file->Flush();
}

void WriteFileStream::Close() {
    EnsureFileOpened();
    _file->Close();
}

std::uint64_t WriteFileStream::Read(std::uint8_t*, std::uint64_t, std::uint64_t) {
    BOOST_THROW_EXCEPTION(IOException("Attempt to read from writeonly stream"));
}

std::uint64_t WriteFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    EnsureFileOpened();
    std::int64_t base = offset;
    if (origin == SeekOrigin::Current) {
        base += static_cast<std::int64_t>(_file->Position());
    } else if (origin == SeekOrigin::End) {
        base += static_cast<std::int64_t>(_length);
    }
    if (base < 0) {
        BOOST_THROW_EXCEPTION(IOException("Could not seek in file '" + _path + "'"));
    }
    _file->Seek(static_cast<std::uint64_t>(base));
    _length = std::max(_length, _file->Position());
    return _file->Position();
}

void WriteFileStream::Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) {
    Guard::IsNotNull(buffer, "buffer");
    EnsureFileOpened();
    _file->Write(buffer + offset, count);
    _length = std::max(_length, _file->Position());
}

}  // namespace vantrel::base
