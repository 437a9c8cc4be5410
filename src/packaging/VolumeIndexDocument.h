#pragma once
#include <string>

namespace vantrel::packaging {

/// The volume index: fixed text marking the directory as volume 1, LF line ends, no line end after
/// the last line, 161 bytes. Written as bytes, not through the document model.
class VolumeIndexDocument {
public:
    static std::string Text();

    /// Writes Text() into the file at path through the write-only file stream and flushes it,
    /// which checks the write. A file that cannot be created raises the write stream's
    /// std::runtime_error; a failed write or flush raises base::IOException.
    static void Save(const std::wstring& path);
};

}  // namespace vantrel::packaging
