/*
 * Reads a file into a string through POSIX calls, with ReadDescriptor closing the file on return
 * and on a throw alike. The size from fstat is only a first guess: reading goes on until read
 * returns 0, so a file that grows or reports no size is still read to its end.
 */
#include "WorkFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/RunError.h"

namespace zentrel::refs {

namespace {

// Closes the descriptor it holds.
class ReadDescriptor {
public:
    explicit ReadDescriptor(int fd) : m_fd(fd) {}
    ~ReadDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& file) {
    const ReadDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) throw common::RunError(common::errors::kFileNotFound, "File not found");
    // Sized from the file up front, so a page is one read into one allocation.
    struct stat info {};
    std::size_t expected = 0;
    if (::fstat(in.Get(), &info) == 0 && info.st_size > 0) {
        expected = static_cast<std::size_t>(info.st_size);
    }
    // The spare byte leaves room for the read that reports the end: 100 bytes need no doubling of
    // the 101. It also keeps the size above zero, so doubling makes progress.
    std::string text(expected + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == text.size()) text.resize(text.size() * 2);
        const ssize_t got = ::read(in.Get(), text.data() + length, text.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw common::RunError(common::errors::kFileIo, "Device I/O error");
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    return text;
}

}  // namespace zentrel::refs
