#pragma once
// A track file opened for reading at chosen offsets, as the readers of SMPTE 377M files need it: every
// read checked against the file's size, KLV packets (SMPTE 336M) read whole or not at all.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "mxf/ByteReader.h"

namespace vantrel::mxf {

class InputFile {
public:
    /// Opens `path` (UTF-8) and measures it. Raises base::FileError when it cannot.
    explicit InputFile(std::string path);

    /// The file's size when it was opened.
    std::uint64_t Size() const noexcept { return _size; }
    const std::string& Path() const noexcept { return _path; }

    /// Reads `size` bytes at `offset` into `into`. Raises base::FileError when the file holds fewer
    /// there (it has shrunk since it was opened).
    void Read(std::uint64_t offset, std::uint8_t* into, std::size_t size);
    /// `size` bytes at `offset`. Raises MxfFormatError (Truncated) naming `what` when they run past
    /// the end of the file.
    std::vector<std::uint8_t> ReadAt(std::uint64_t offset, std::uint64_t size, const char* what);
    /// The value of the KLV packet at `offset`, its key and length in `header`. Raises MxfFormatError
    /// naming `what` when the packet runs past the end of the file or its length cannot be read.
    std::vector<std::uint8_t> ReadKlv(std::uint64_t offset, KlvHeader& header, const char* what);

private:
    std::string _path;
    std::ifstream _file;
    std::uint64_t _size = 0;
};

}  // namespace vantrel::mxf
