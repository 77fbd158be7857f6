#include "LocalFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Failure.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"

namespace zentrel::scan {

namespace fs = std::filesystem;

namespace {

// Closes the descriptor it holds.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    explicit operator bool() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void Fail(const std::error_code& code, const std::string& path) {
    throw common::RunError(ErrorNumber(code), code.message() + " (" + path + ")");
}

[[noreturn]] void FailErrno(const std::string& path) {
    const int error = errno != 0 ? errno : EIO;
    Fail(std::error_code(error, std::generic_category()), path);
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The listing's entry type of a stat mode.
unsigned char FileType(mode_t mode) {
    if (S_ISLNK(mode)) return DT_LNK;
    if (S_ISDIR(mode)) return DT_DIR;
    return S_ISREG(mode) ? DT_REG : DT_UNKNOWN;
}

}  // namespace

fs::path NativePath(const std::string& path) {
    if (path.empty()) return fs::path(".");
    return fs::path(common::ToSlashes(path));
}

LocalListing ListLocalFolder(const std::string& folder) {
    const fs::path native = NativePath(folder);
    LocalListing listing;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.c_str()), &::closedir);
    if (!dir) FailErrno(native.native());
    // Sizes and link targets are looked up beside the folder's descriptor, so each costs one
    // name lookup instead of a walk of the whole path.
    const int dirFd = ::dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) FailErrno(native.native());
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        // The entry's type comes from the listing itself; only links and sizes need a stat.
        unsigned char type = entry->d_type;
        struct stat info {};
        bool sized = false;
        if (type == DT_UNKNOWN) {
            if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = FileType(info.st_mode);
            sized = type == DT_REG;
        }
        if (type == DT_DIR) {
            listing.directories.push_back({name, false, {}});
            continue;
        }
        // A link counts as what it names; the caller decides whether a folder link loops.
        const bool link = type == DT_LNK;
        if (link) {
            if (::fstatat(dirFd, name, &info, 0) != 0) continue;
            if (S_ISDIR(info.st_mode)) {
                listing.directories.push_back({name, true, IdentityOf(info)});
                continue;
            }
            if (!S_ISREG(info.st_mode)) continue;
            sized = true;
        } else if (type != DT_REG) {
            continue;
        }
        if (!sized && ::fstatat(dirFd, name, &info, 0) != 0) info = {};
        listing.files.push_back(
            {name, static_cast<std::uintmax_t>(info.st_size), IdentityOf(info), link});
    }
    std::sort(listing.directories.begin(), listing.directories.end(),
              [](const LocalDirectory& a, const LocalDirectory& b) { return a.name < b.name; });
    std::sort(listing.files.begin(), listing.files.end(),
              [](const LocalFile& a, const LocalFile& b) { return a.name < b.name; });
    return listing;
}

std::optional<FileIdentity> FolderIdentity(const std::string& folder) {
    struct stat info {};
    if (::stat(NativePath(folder).c_str(), &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

std::string ReadLocalBytes(const std::string& file) {
    const fs::path native = NativePath(file);
    const FileDescriptor in(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) FailErrno(native.native());
    // Sized from the file up front, so a page is one read into one allocation.
    struct stat info {};
    std::size_t expected = 0;
    if (::fstat(in.Get(), &info) == 0 && info.st_size > 0) {
        expected = static_cast<std::size_t>(info.st_size);
    }
    std::string bytes(expected + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(in.Get(), bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailErrno(native.native());
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace zentrel::scan
