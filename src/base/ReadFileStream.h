#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "base/Stream.h"

namespace vantrel::base {

/// A read-only stream over a file. Its length is measured once, when the file is opened.
class ReadFileStream : public Stream {
public:
    explicit ReadFileStream(const std::wstring& path);

    bool CanRead() override;
    bool CanSeek() override;
    bool CanWrite() override;
    std::uint64_t Length() override;
    std::uint64_t Position() override;
    void Flush() override;
    std::uint64_t Read(std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override;
    std::uint64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void Write(const std::uint8_t* buffer, std::uint64_t offset, std::uint64_t count) override;

private:
    void EnsureFileOpened();

    std::ifstream _file;
    std::uint64_t _length = 0;
};

}  // namespace vantrel::base
