#include "LocalFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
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
    int Release() { return std::exchange(m_fd, -1); }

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

}  // namespace

fs::path NativePath(const std::string& path) {
    if (path.empty()) return fs::path(".");
    return fs::path(common::ToSlashes(path));
}

LocalListing ListLocalFolder(const std::string& folder) {
    const fs::path native = NativePath(folder);
    LocalListing listing;
    std::error_code code;
    fs::directory_iterator it(native, code);
    if (code) Fail(code, native.native());
    for (const fs::directory_iterator end; it != end; it.increment(code)) {
        if (code) Fail(code, native.native());
        // The entry's type comes from the listing itself; only links and sizes need a stat.
        std::error_code entryCode;
        const bool link = it->is_symlink(entryCode);
        if (entryCode) continue;
        const std::string name = it->path().filename().native();
        if (!link && it->is_directory(entryCode)) {
            listing.directories.push_back(name);
            continue;
        }
        // A link to a file counts as the file; a link to a directory is not followed (loops).
        if (!it->is_regular_file(entryCode) || entryCode) continue;
        const std::uintmax_t size = it->file_size(entryCode);
        listing.files.push_back({name, entryCode ? 0 : size});
    }
    if (code) Fail(code, native.native());
    std::sort(listing.directories.begin(), listing.directories.end());
    std::sort(listing.files.begin(), listing.files.end(),
              [](const LocalFile& a, const LocalFile& b) { return a.name < b.name; });
    return listing;
}

void CopyLocalBytes(const std::string& source, const std::string& target) {
    const fs::path from = NativePath(source);
    const FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) FailErrno(from.native());
    // Rewritten in place and cut to length: on ext4 a file truncated to zero or created anew
    // for every page costs more than the page's bytes.
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!out) FailErrno(target);
    std::vector<char> block(64 * 1024);
    off_t length = 0;
    for (;;) {
        const ssize_t got = ::read(in.Get(), block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailErrno(from.native());
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(out.Get(), block.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) FailErrno(target);
            done += put;
        }
        length += got;
    }
    if (::ftruncate(out.Get(), length) != 0) FailErrno(target);
    if (::close(out.Release()) != 0) FailErrno(target);
}

}  // namespace zentrel::scan
