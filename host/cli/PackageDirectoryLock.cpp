// SPDX-License-Identifier: MIT
#include "host/cli/PackageDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {
namespace {

// The lock file can vanish between opening and locking it (its holder removes it on release),
// and the directory with it; each time that happens the next try starts afresh.
constexpr int kAttempts = 20;

bool SameFile(int descriptor, const std::filesystem::path& path) {
    struct stat opened = {};
    struct stat named = {};
    return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// " (process N)", from what the holder wrote in the lock file; empty when it says nothing.
std::string Holder(int descriptor) {
    char text[32] = {};
    const ssize_t length = pread(descriptor, text, sizeof text - 1, 0);
    std::string pid(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.pop_back();
    }
    const bool number = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
    return number ? " (process " + pid + ")" : std::string();
}

}  // namespace

PackageDirectoryLock::PackageDirectoryLock(const std::filesystem::path& directory)
    : _directory(directory), _file(directory / kFileName) {
    const std::string shown = directory.string();
    for (int attempt = 0; attempt < kAttempts && _descriptor < 0; ++attempt) {
        std::error_code error;
        if (std::filesystem::create_directory(directory, error)) {
            _madeDirectory = true;
        } else if (error) {
            throw CliError("cannot make the package directory " + shown + ": " + error.message());
        }
        const int descriptor = open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (descriptor < 0) {
            if (errno == ENOENT) {
                continue;  // the directory went meanwhile
            }
            throw CliError("cannot lock the package directory " + shown + ": " + std::strerror(errno));
        }
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int cause = errno;
            const std::string holder = Holder(descriptor);
            close(descriptor);
            if (cause == EWOULDBLOCK) {
                throw CliError("cannot export into " + shown + ": another export" + holder +
                               " is writing a package there");
            }
            throw CliError("cannot lock the package directory " + shown + ": " + std::strerror(cause));
        }
        if (!SameFile(descriptor, _file)) {
            close(descriptor);  // its holder removed it before we had it
            continue;
        }
        _descriptor = descriptor;
    }
    if (_descriptor < 0) {
        throw CliError("cannot lock the package directory " + shown + ": it keeps changing");
    }
    // Only the message of an export turned away needs this; the lock holds without it.
    const std::string pid = std::to_string(getpid()) + "\n";
    static_cast<void>(ftruncate(_descriptor, 0) == 0 && pwrite(_descriptor, pid.data(), pid.size(), 0) > 0);
}

PackageDirectoryLock::~PackageDirectoryLock() {
    unlink(_file.c_str());
    close(_descriptor);
    if (_madeDirectory) {
        rmdir(_directory.c_str());  // fails, as it should, when anything is left in it
    }
}

}  // namespace vantrel::hosting::cli
