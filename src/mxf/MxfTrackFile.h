#pragma once
#include <cstdint>
#include <memory>

#include "mxf/MxfFileWriter.h"

namespace vantrel::mxf {

/// What the picture and sound track-file writers share: one track file of src/mxf, written frame
/// after frame in call order, finished explicitly or, failing that, by the destructor.
template <class TrackFile>
class MxfTrackFile : public MxfFileWriter {
public:
    // Finishes the file when Finish was not called, swallowing any failure.
    ~MxfTrackFile() override {
        if (!_finishCalled) {
            try {
                _file->Finish();
            } catch (...) {
                // A destructor must not throw; the error that unwound the export is the one reported.
            }
        }
    }

    // Appends the frame; the frame number is not used (frames go in call order).
    void WriteFrame(const std::uint8_t* bytes, std::int32_t, std::uint32_t size) override {
        _file->WriteFrame(bytes, size);
    }

    void Sync() override { _file->Sync(); }

    // Writes the index, footer and final durations (the frames written); raises on failure.
    void Finish() override {
        _finishCalled = true;
        _file->Finish();
    }

    std::uint32_t FramesWritten() const override { return static_cast<std::uint32_t>(_file->FramesWritten()); }

protected:
    explicit MxfTrackFile(std::unique_ptr<TrackFile> file) : _file(std::move(file)) {}

    std::unique_ptr<TrackFile> _file;

private:
    bool _finishCalled = false;
};

}  // namespace vantrel::mxf
