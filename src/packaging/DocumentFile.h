#pragma once
#include <string>
#include <string_view>

namespace vantrel::packaging {

/// Creates (or empties) the file at path and writes bytes into it unchanged, puts it on the disk,
/// and closes it, checking the write, the flush, the sync and the close. A file that cannot be created raises
/// base::IOException "Could not open file <path> for writing."; a failed write, flush or close raises base::IOException
/// naming the file and the operation.
void WriteDocumentFile(const std::wstring& path, std::string_view bytes);

}  // namespace vantrel::packaging
