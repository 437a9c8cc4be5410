#pragma once
// Files that survive a crash or a power cut: whole files replaced at once, and directories whose
// entries are on the disk.
#include <string>
#include <string_view>

namespace vantrel::base {

/// Has the system put the entries of the directory at `path` (UTF-8) on the disk: the files made,
/// renamed or removed in it. A file system that cannot sync a directory is left to keep them as it
/// does. Raises FileError naming the directory.
void SyncDirectory(const std::string& path);

/// Makes `bytes` the whole of the file at `path` (UTF-8) so that, whenever the program or the machine
/// stops, the file is either as it was or holds all of them: they are written to "<path>.partial",
/// put on the disk and renamed over the file, and the directory is put on the disk. Raises FileError
/// naming the file (`kind` says what it is) and the operation.
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& kind);

}  // namespace vantrel::base
