#include "base/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "base/FileError.h"
#include "base/FileStreamSupport.h"
#include "base/OutputFile.h"
#include "base/WideText.h"

namespace vantrel::base {

void SyncDirectory(const std::string& path) {
#ifndef _WIN32
    // Windows keeps a directory's entries with the files' own metadata; there is nothing to sync.
    errno = 0;
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        BOOST_THROW_EXCEPTION(FileError("directory", path, "sync", "opening the directory", errno));
    }
    errno = 0;
    const int synced = fsync(descriptor);
    const int error = errno;
    close(descriptor);
    // Some network and FUSE file systems cannot sync a directory; they keep its entries as they keep files.
    if (synced != 0 && error != EINVAL && error != ENOTSUP) {
        BOOST_THROW_EXCEPTION(FileError("directory", path, "sync", "putting its entries on the disk", error));
    }
#else
    (void)path;
#endif
}

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& kind) {
    const std::string partial = path + ".partial";
    {
        OutputFile file(partial, kind);
        file.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        file.Sync();
        file.Close();
    }
    const std::filesystem::path target = detail::PlatformPath(WideFromUtf8(path));
    std::error_code error;
    std::filesystem::rename(detail::PlatformPath(WideFromUtf8(partial)), target, error);
    if (error) {
        BOOST_THROW_EXCEPTION(FileError(kind, path, "rename", "renaming " + partial + " over it", error.value()));
    }
    const std::filesystem::path directory = target.parent_path();
    SyncDirectory(directory.empty() ? std::string(".") : directory.string());
}

}  // namespace vantrel::base
