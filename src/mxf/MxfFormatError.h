#pragma once
// The reader's error: a track file whose bytes are not what SMPTE 377M and the AS-DCP mappings allow.
#include <cstdint>
#include <string>

#include "mxf/Error.h"

namespace vantrel::mxf {

/// A structure that cannot be read: a length that runs past the file or its partition, a truncated
/// pack, a malformed BER length, a reference that leads nowhere. what() reads
/// "MXF track file '<path>': read: at byte <offset>: <reason>".
class MxfFormatError : public MxfError {
public:
    /// What went wrong: bytes that contradict each other, or bytes that are not there.
    enum class Fault { Malformed, Truncated };

    MxfFormatError(std::string path, std::uint64_t offset, const std::string& reason, Fault fault = Fault::Malformed);

    /// The byte of the file where the fault was found.
    std::uint64_t Offset() const noexcept { return _offset; }
    /// The reason alone, without path and offset.
    const std::string& Reason() const noexcept { return _reason; }
    /// Truncated when the structure leads past the end of the file.
    Fault Kind() const noexcept { return _fault; }

private:
    std::uint64_t _offset;
    Fault _fault;
    std::string _reason;
};

}  // namespace vantrel::mxf
