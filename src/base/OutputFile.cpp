#include "base/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "base/FileError.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vantrel::base {

namespace {

// The platform's calls, here only: open by a UTF-8 path (mode "wb" or "r+b"), seek to a 64-bit position,
// cut a file to a size, put its bytes on the disk.
std::FILE* OpenForWriting(const std::string& path, const char* mode) {
#ifdef _WIN32
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (length <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(wide.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

int SeekTo(std::FILE* file, std::uint64_t position) {
    if (position > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        errno = EOVERFLOW;
        return -1;
    }
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(position), SEEK_SET);
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET);
#endif
}

// The file's size; -1 when it cannot be measured.
std::int64_t SizeOf(std::FILE* file) {
#ifdef _WIN32
    return _fseeki64(file, 0, SEEK_END) == 0 ? _ftelli64(file) : -1;
#else
    return fseeko(file, 0, SEEK_END) == 0 ? static_cast<std::int64_t>(ftello(file)) : -1;
#endif
}

int CutTo(std::FILE* file, std::uint64_t size) {
#ifdef _WIN32
    return _chsize_s(_fileno(file), static_cast<__int64>(size)) == 0 ? 0 : -1;
#else
    return ftruncate(fileno(file), static_cast<off_t>(size));
#endif
}

// The file's data, and its size with it, on the disk.
int PutOnDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file));
#else
    return fdatasync(fileno(file));
#endif
}

std::string At(std::uint64_t position, std::size_t size) {
    return std::to_string(size) + " bytes at byte " + std::to_string(position);
}

}  // namespace

OutputFile::OutputFile(std::string path, std::string kind) : _path(std::move(path)), _kind(std::move(kind)) {
    errno = 0;
    _file = OpenForWriting(_path, "wb");
    if (_file == nullptr) {
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "create", "cannot create the file", errno));
    }
    // Our own buffer decides when bytes go out; the C library's would only copy them again.
    std::setvbuf(_file, nullptr, _IONBF, 0);
    _buffer.resize(kBufferSize);
}

OutputFile::OutputFile(std::string path, std::string kind, std::uint64_t keptBytes)
    : _path(std::move(path)), _kind(std::move(kind)) {
    errno = 0;
    _file = OpenForWriting(_path, "r+b");
    if (_file == nullptr) {
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "open", "cannot open the file to go on writing it", errno));
    }
    std::setvbuf(_file, nullptr, _IONBF, 0);
    const auto fail = [this](const std::string& detail, int error) {
        std::fclose(_file);
        _file = nullptr;
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "open", detail, error));
    };
    errno = 0;
    const std::int64_t size = SizeOf(_file);
    if (size < 0) {
        fail("measuring the file", errno);
    }
    if (static_cast<std::uint64_t>(size) < keptBytes) {
        fail(
            "the file has " + std::to_string(size) + " bytes, fewer than the " + std::to_string(keptBytes) + " to keep",
            0);
    }
    errno = 0;
    if (CutTo(_file, keptBytes) != 0 || SeekTo(_file, keptBytes) != 0) {
        fail("cutting the file to its first " + std::to_string(keptBytes) + " bytes", errno);
    }
    _position = keptBytes;
    _buffer.resize(kBufferSize);
}

OutputFile::~OutputFile() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

void OutputFile::EnsureWritable(const char* operation) const {
    if (_file == nullptr) {
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, operation, "the file is closed", 0));
    }
    if (_failed) {
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, operation, "an earlier write to the file failed", 0));
    }
}

void OutputFile::WriteOut(const std::uint8_t* data, std::size_t size, std::uint64_t at) {
    errno = 0;
    if (size > 0 && std::fwrite(data, 1, size, _file) != size) {
        _failed = true;
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "write", "writing " + At(at, size), errno));
    }
}

void OutputFile::Write(const std::uint8_t* data, std::size_t size) {
    EnsureWritable("write");
    if (size == 0) {
        return;
    }
    if (size <= kBufferSize - _buffered) {
        std::memcpy(_buffer.data() + _buffered, data, size);
        _buffered += size;
    } else {
        Flush();
        if (size < kBufferSize) {
            std::memcpy(_buffer.data(), data, size);
            _buffered = size;
        } else {
            WriteOut(data, size, _position);
        }
    }
    _position += size;
}

void OutputFile::Flush() {
    EnsureWritable("write");
    const std::size_t pending = _buffered;
    _buffered = 0;
    WriteOut(_buffer.data(), pending, _position - pending);
}

void OutputFile::Sync() {
    Flush();
    errno = 0;
    // EINVAL: a file that cannot be synced (a pipe, a device, some FUSE file systems) has its bytes out already.
    if (PutOnDisk(_file) != 0 && errno != EINVAL) {
        _failed = true;
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "sync", "putting the file on the disk", errno));
    }
}

void OutputFile::Seek(std::uint64_t position) {
    Flush();
    errno = 0;
    if (SeekTo(_file, position) != 0) {
        _failed = true;
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "seek", "moving to byte " + std::to_string(position), errno));
    }
    _position = position;
}

void OutputFile::Close() {
    EnsureWritable("close");
    std::FILE* file = _file;
    try {
        Flush();
    } catch (...) {
        _file = nullptr;
        std::fclose(file);
        throw;
    }
    _file = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) {
        BOOST_THROW_EXCEPTION(FileError(_kind, _path, "close", "closing the file", errno));
    }
}

}  // namespace vantrel::base
