#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "base/Stream.h"

namespace vantrel::base {

// A write-only stream over a file, which opening empties. A write, flush or close the file system
// refuses raises IOException naming the file.
class WriteFileStream : public Stream {
public:
    explicit WriteFileStream(const std::wstring& path);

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
    void CheckWritten(const char* operation);

    std::ofstream _file;
    std::string _path;  // UTF-8, for messages
    std::uint64_t _length = 0;
};

}  // namespace vantrel::base
