// SPDX-License-Identifier: MIT
#include "crypto/SecretFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/Exception.h"

namespace vantrel::crypto {

namespace {

[[noreturn]] void Refuse(const std::string& operation, const std::filesystem::path& path) {
    BOOST_THROW_EXCEPTION(base::IOException(operation + " " + path.string(), std::strerror(errno)));
}

void WriteFile(const std::filesystem::path& path, std::string_view text, int flags, mode_t mode) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, mode);
    if (file < 0) {
        Refuse("create", path);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(file, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = errno;
            ::close(file);
            errno = error;
            Refuse("write", path);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file) != 0) {
        const int error = errno;
        ::close(file);
        errno = error;
        Refuse("flush", path);
    }
    if (::close(file) != 0) {
        Refuse("close", path);
    }
}

}  // namespace

void WriteSecretFile(const std::filesystem::path& path, std::string_view text) { WriteFile(path, text, O_EXCL, 0600); }

void WritePublicFile(const std::filesystem::path& path, std::string_view text) { WriteFile(path, text, O_TRUNC, 0644); }

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Refuse("read", path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        Refuse("read", path);
    }
    return text.str();
}

}  // namespace vantrel::crypto
