#include "LocalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileErrors.h"
#include "common/PathHelpers.h"

namespace zentrel::platform {

namespace fs = std::filesystem;

namespace {

/// Refuses an open descriptor that is not a regular file; info receives its status.
void RequireRegular(const FileDescriptor& fd, const fs::path& path, struct stat& info) {
    if (::fstat(fd.Get(), &info) != 0) throw PathError(errno, path.native());
    if (!S_ISREG(info.st_mode)) throw NotRegularFile(path.native());
}

}  // namespace

fs::path NativePath(const std::string& path) {
    if (path.empty()) return fs::path(".");
    return fs::path(common::ToSlashes(path));
}

FileDescriptor OpenRegularFile(const fs::path& path, Links links) {
    // O_NONBLOCK lets a FIFO without a writer open at once, so it can be refused; it changes
    // nothing for a regular file.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    FileDescriptor fd(::open(path.c_str(), flags));
    if (!fd) {
        if (errno == ELOOP && links == Links::Refuse) throw NotRegularFile(path.native());
        throw PathError(errno, path.native());
    }
    return fd;
}

std::string ReadWholeFile(const fs::path& path, Links links) {
    std::string bytes;
    ReadWholeFile(path, bytes, links);
    return bytes;
}

void ReadWholeFile(const fs::path& path, std::string& bytes, Links links) {
    const FileDescriptor in = OpenRegularFile(path, links);
    struct stat info {};
    RequireRegular(in, path, info);
    // Sized from the file up front, so a page is one read into one allocation.
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (bytes.size() < expected + 1) bytes.resize(expected + 1);
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(in.Get(), bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw PathError(errno, path.native());
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    bytes.resize(length);
}

FileDescriptor CreateRegularFile(const fs::path& path, mode_t mode) {
    FileDescriptor fd(::open(
        path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode));
    // A FIFO without a reader answers ENXIO, a link ELOOP: neither is a file to write.
    if (!fd && (errno == ELOOP || errno == ENXIO)) throw NotRegularFile(path.native());
    if (!fd) throw PathError(errno, path.native());
    struct stat info {};
    RequireRegular(fd, path, info);
    return fd;
}

void AppendToFile(const fs::path& path, std::string_view bytes) {
    const FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    // A FIFO without a reader answers ENXIO: not a file to write.
    if (!fd && errno == ENXIO) throw NotRegularFile(path.native());
    if (!fd) throw PathError(errno, path.native());
    struct stat info {};
    RequireRegular(fd, path, info);
    if (!WriteAll(fd.Get(), bytes)) throw PathError(errno, path.native());
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace zentrel::platform
