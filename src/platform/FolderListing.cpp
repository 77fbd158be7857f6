#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "FileErrors.h"

namespace zentrel::platform {

namespace {

// O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor out
// of programs started later.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The listing's entry type of a stat mode.
unsigned char FileType(mode_t mode) {
    if (S_ISLNK(mode)) return DT_LNK;
    if (S_ISDIR(mode)) return DT_DIR;
    return S_ISREG(mode) ? DT_REG : DT_UNKNOWN;
}

// Must run straight after the failing call, since it reads errno; EIO stands in when errno is 0.
[[noreturn]] void Fail(const std::string& shown) {
    throw PathError(errno != 0 ? errno : EIO, shown);
}

}  // namespace

FileDescriptor OpenFolder(const std::string& path, const std::string& shown) {
    // open() refuses an empty path, so "" is turned into the working folder.
    FileDescriptor fd(::open(path.empty() ? "." : path.c_str(), kFolderFlags));
    if (!fd) Fail(shown);
    return fd;
}

FileDescriptor OpenFolderAt(int parent, const std::string& name, const std::string& shown) {
    FileDescriptor fd(::openat(parent, name.c_str(), kFolderFlags));
    if (!fd) Fail(shown);
    return fd;
}

LocalListing ListFolder(FileDescriptor folder, const std::string& shown) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(folder.Get()), &::closedir);
    if (!dir) Fail(shown);
    folder.Release();
    LocalListing listing;
    // Sizes and link targets are looked up beside the folder's descriptor, so each costs one
    // name lookup instead of a walk of the whole path.
    const int dirFd = ::dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) Fail(shown);
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        // The entry's type comes from the listing itself; links, sizes and folders need a stat.
        unsigned char type = entry->d_type;
        struct stat info {};
        bool sized = false;
        const bool looked = type == DT_UNKNOWN;
        if (looked) {
            if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = FileType(info.st_mode);
            sized = type == DT_REG;
        }
        if (type == DT_DIR) {
            // Its identity tells a folder that links reach under other names; unknown (all
            // zero) when it cannot be looked up.
            if (!looked && ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) info = {};
            listing.directories.push_back({name, false, IdentityOf(info)});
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

std::optional<FileIdentity> FolderIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.empty() ? "." : path.c_str(), &info) != 0) return std::nullopt;
    return IdentityOf(info);
}

}  // namespace zentrel::platform
