/*
 * Reads a file through POSIX calls into one string, or leaves the text empty and records the
 * reason. Each exit after a successful open closes the descriptor first.
 */
#include "platform/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::platform {

WholeFile WholeFile::Read(const std::filesystem::path& path) {
    WholeFile f;
    f.path_ = path;
    auto fail = [&](int e) {
        f.text_.clear();
        f.why_ = e == EISDIR ? "it is a folder" : std::strerror(e);
        f.missing_ = e == ENOENT || e == ENOTDIR;
        return f;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        // Opening a folder read-only succeeds on POSIX, so it is caught here, before the first
        // read.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            return fail(EISDIR);
        }
        // The size only saves reallocations; the loop below reads until read returns 0, so a wrong
        // or zero size loses nothing.
        if (st.st_size > 0) f.text_.reserve(size_t(st.st_size));
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int e = errno;
            ::close(fd);
            return fail(e);
        }
        if (n == 0) break;
        f.text_.append(buf, size_t(n));
    }
    ::close(fd);
    return f;
}

std::string WholeFile::error() const { return path_.string() + ": " + why_; }

std::vector<uint8_t> WholeFile::TakeBytes() {
    std::vector<uint8_t> bytes(text_.begin(), text_.end());
    text_.clear();
    text_.shrink_to_fit();
    return bytes;
}

}  // namespace corvane::platform
