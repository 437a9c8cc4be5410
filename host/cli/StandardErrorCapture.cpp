// SPDX-License-Identifier: MIT
#include "host/cli/StandardErrorCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/cli/CliError.h"

namespace vantrel::hosting::cli {

StandardErrorCapture::StandardErrorCapture() {
    std::fflush(stderr);
    _memory = memfd_create("vantrel-dcp-stderr", MFD_CLOEXEC);
    _saved = _memory < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (_saved < 0 || dup2(_memory, STDERR_FILENO) < 0) {
        const int cause = errno;
        if (_saved >= 0) {
            close(_saved);
        }
        if (_memory >= 0) {
            close(_memory);
        }
        throw CliError(std::string("cannot hold the standard error aside: ") + std::strerror(cause));
    }
}

StandardErrorCapture::~StandardErrorCapture() {
    if (_saved < 0) {
        return;
    }
    const std::string held = End();
    std::fwrite(held.data(), 1, held.size(), stderr);
}

std::string StandardErrorCapture::End() {
    if (_saved < 0) {
        return {};
    }
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    _saved = -1;
    std::string held;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(_memory, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        held.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    close(_memory);
    _memory = -1;
    return held;
}

}  // namespace vantrel::hosting::cli
