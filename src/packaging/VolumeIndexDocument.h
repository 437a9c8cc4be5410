#pragma once
#include <string>

#include "packaging/DocumentTable.h"

namespace vantrel::packaging {

/// The volume index: fixed text marking the directory as volume 1, the table's declaration and
/// asset-map namespace, LF line ends, no line end after the last line (161 bytes in Interop).
/// Written as bytes, not through the document model.
class VolumeIndexDocument {
public:
    static std::string Text(const DocumentTable& table);

    /// Writes Text(table) into the file at path through the write-only file stream and flushes it,
    /// which checks the write. A file that cannot be created raises the write stream's
    /// std::runtime_error; a failed write or flush raises base::IOException.
    static void Save(const std::wstring& path, const DocumentTable& table);
};

}  // namespace vantrel::packaging
