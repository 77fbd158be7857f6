/*
 * Reads and replaces whole files through system calls and turns their failures into RunErrors. A
 * replacement goes through a temporary file beside the target, which is written, flushed, closed
 * and then renamed over it. TemporaryFile owns that file all the way: if a step after its creation
 * throws, the destructor closes and deletes it, and the target keeps its old content.
 */
#include "FileStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <atomic>

namespace zentrel::settings {

namespace {

constexpr long kDiskFull = 61;

/// Closes the descriptor and removes the temporary file unless the rename took it.
class TemporaryFile {
public:
    // The name is built from the target's own path, because a rename cannot cross file systems.
    // Process id and counter keep names apart, and O_EXCL refuses one that exists, in which case
    // the next number is tried, up to 100 times.
    TemporaryFile(const std::filesystem::path& target, mode_t mode) {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = target;
            m_path += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0 || errno != EEXIST) break;
        }
        // A missing folder makes open() answer ENOENT; the program calls that a missing path.
        if (m_fd < 0) throw FileError(errno == ENOENT ? ENOTDIR : errno);
    }
    ~TemporaryFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_committed) ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(const std::string& content) {
        std::size_t done = 0;
        while (done < content.size()) {
            const ssize_t n = ::write(m_fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw FileError(errno);
            // A write may take fewer bytes than asked, so the loop goes on from what was accepted.
            done += static_cast<std::size_t>(n);
        }
        // Flushed before the rename, so that the target's name is not given to content that has
        // yet to reach the disk.
        if (::fsync(m_fd) != 0) throw FileError(errno);
        const int fd = m_fd;
        // Cleared before the close, so the destructor cannot close the same number again even when
        // this close fails.
        m_fd = -1;
        if (::close(fd) != 0) throw FileError(errno);
    }

    void RenameOver(const std::filesystem::path& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0) throw FileError(errno);
        // Set only after a successful rename; until then the destructor still deletes the
        // temporary file.
        m_committed = true;
    }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_committed = false;
};

}  // namespace

common::RunError FileError(int errnum) {
    namespace e = common::errors;
    switch (errnum) {
        case ENOENT:
            return {e::kFileNotFound, "File not found"};
        case ENOTDIR:
            return {e::kPathNotFound, "Path not found"};
        case EACCES:
        case EPERM:
        case EROFS:
            return {e::kPermissionDenied, "Permission denied"};
        case ENOSPC:
        case EDQUOT:
            return {kDiskFull, "Disk full"};
        default:
            return {e::kFileIo,
                    std::string("Path/File access error (") + std::strerror(errnum) + ")"};
    }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(errno);
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close() may change errno.
            const int error = errno;
            ::close(fd);
            throw FileError(error);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

void ReplaceFile(const std::filesystem::path& path, const std::string& content, mode_t mode) {
    TemporaryFile temporary(path, mode);
    temporary.Write(content);
    temporary.RenameOver(path);
}

}  // namespace zentrel::settings
