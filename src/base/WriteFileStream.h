#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/OutputFile.h"
#include "base/Stream.h"

namespace vantrel::base {

/// A write-only stream over an OutputFile, which opening empties. A write, seek, flush or close the file system
/// refuses raises FileError (an IOException) naming the file.
class WriteFileStream : public Stream {
public:
    explicit WriteFileStream(const std::wstring& path);
    /// Writes out what is pending and closes the file when Close was not called, reporting nothing.
    ~WriteFileStream() override;

    bool CanRead() override;
    bool CanSeek() override;
    bool CanWrite() override;
    std::uint64_t Length() override;
    std::uint64_t Position() override;
    void Flush() override;
    std::uint64_t Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override;
    std::uint64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override;
    // Flushes and closes the file, raising when either fails; the destructor closes silently.
    void Close();

private:
    void EnsureFileOpened();

    std::unique_ptr<OutputFile> _file;
    std::string _path;  // UTF-8, for messages
    std::uint64_t _length = 0;
};

}  // namespace vantrel::base
