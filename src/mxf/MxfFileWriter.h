#pragma once
#include <cstdint>

namespace vantrel::mxf {

/// Writes one track file; constructing a writer creates the file.
class MxfFileWriter {
public:
    // Finishes the file when Finish was not called (an export unwinding after an error); a failure
    // there is swallowed, since a destructor must not throw.
    virtual ~MxfFileWriter() = default;
    // Appends one frame, in call order.
    virtual void WriteFrame(const std::uint8_t* bytes, std::int32_t frameNumber, std::uint32_t size) = 0;
    // Has every frame written so far put on the disk; raises when it cannot.
    virtual void Sync() = 0;
    // Writes the index, footer and final durations and puts the file on the disk; raises when the file
    // cannot be finished.
    // Called once, before destruction, on every path that did not fail.
    virtual void Finish() = 0;
    // Frames written so far.
    virtual std::uint32_t FramesWritten() const = 0;
};

}  // namespace vantrel::mxf
