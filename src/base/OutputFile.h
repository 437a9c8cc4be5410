#pragma once
// A buffered, seekable, write-only file whose every create, write, seek and close is checked: the one
// way the program writes files.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::base {

/// A file opened for writing. Small writes are gathered in a buffer of kBufferSize bytes; a write
/// larger than the room left goes straight to the file after the buffer. So a write the file system
/// refuses is reported by the call that hands the bytes over (Write, Seek, Flush, Sync or Close), at the
/// latest by Close. Every failure raises FileError naming the file, the operation and the system's
/// reason; after one, the file refuses further writes.
class OutputFile {
public:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    /// Creates the file, or empties it when it exists. `path` is UTF-8; `kind` names the file in messages.
    explicit OutputFile(std::string path, std::string kind = "file");
    /// Opens the existing file to go on writing it: its first `keptBytes` stay, anything after them is
    /// cut off, and the position is at its (new) end. Raises FileError when the file cannot be opened
    /// or is shorter than `keptBytes`.
    OutputFile(std::string path, std::string kind, std::uint64_t keptBytes);
    /// Closes the file when Close was not called, without reporting anything.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Appends `size` bytes at the current position.
    void Write(const std::uint8_t* data, std::size_t size);
    /// Moves the position to `position` bytes from the start, after writing out the buffer.
    void Seek(std::uint64_t position);
    /// Writes out the buffer.
    void Flush();
    /// Writes out the buffer and has the system put the file's bytes on the disk before it returns.
    void Sync();
    /// Writes out the buffer and closes the file. Later calls but Path and Position are refused.
    void Close();

    std::uint64_t Position() const noexcept { return _position; }
    const std::string& Path() const noexcept { return _path; }
    bool IsOpen() const noexcept { return _file != nullptr; }

private:
    void EnsureWritable(const char* operation) const;
    void WriteOut(const std::uint8_t* data, std::size_t size, std::uint64_t at);

    std::string _path;
    std::string _kind;
    std::FILE* _file = nullptr;
    std::vector<std::uint8_t> _buffer;  // kBufferSize bytes, of which _buffered are pending
    std::size_t _buffered = 0;
    std::uint64_t _position = 0;  // where the next byte goes
    bool _failed = false;
};

}  // namespace vantrel::base
