#include "FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <streambuf>
#include <system_error>
#include <vector>

#include "FileErrors.h"

namespace zentrel::platform {

namespace fs = std::filesystem;

namespace {

/// Where the bytes for a path go: the new file's place, or the path itself.
struct Placement {
    fs::path target;
    bool inPlace = false;
    /// The permissions of the file replaced, kept for a file that the user named.
    bool keepMode = false;
    mode_t mode = 0;
};

/// errno, or 0 when path can be placed.
int Place(const fs::path& path, Links links, Placement& placement) {
    placement.target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    // A file the user named through a link is the file it leads to, made there when missing.
    for (int hops = 0; links == Links::Follow && S_ISLNK(info.st_mode); ++hops) {
        std::error_code error;
        const fs::path next = fs::read_symlink(placement.target, error);
        if (error) return error.value();
        if (hops == 40) return ELOOP;
        placement.target = placement.target.parent_path() / next;
        if (::lstat(placement.target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    }
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (links == Links::Refuse) return 0;
    placement.inPlace = !S_ISREG(info.st_mode);
    placement.keepMode = S_ISREG(info.st_mode);
    placement.mode = info.st_mode & 07777;
    return 0;
}

/// Creates the new file beside target; errno is set when the descriptor is not valid.
FileDescriptor CreateBeside(const fs::path& target, mode_t mode, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    FileDescriptor fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = FileDescriptor(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd && errno != EEXIST) break;
    }
    return fd;
}

/// The descriptor the writer writes to; errno is set when it is not valid.
FileDescriptor Open(const fs::path& path, Links links, mode_t mode, fs::path& target,
                    fs::path& temporary) {
    Placement placement;
    if (const int errnum = Place(path, links, placement); errnum != 0) {
        errno = errnum;
        return FileDescriptor();
    }
    if (placement.inPlace)
        return FileDescriptor(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    FileDescriptor fd = CreateBeside(placement.target, mode, temporary);
    if (!fd) return fd;
    target = placement.target;
    if (placement.keepMode && ::fchmod(fd.Get(), placement.mode) != 0) {
        const int errnum = errno;
        ::unlink(temporary.c_str());
        temporary.clear();
        errno = errnum;
        return FileDescriptor();
    }
    return fd;
}

/// Makes the rename itself last; the new file is in place whatever this gives.
void SyncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.Get());
}

}  // namespace

/// Collects the stream's bytes and writes them in large blocks; remembers the first failure.
class FileWriter::Buffer : public std::streambuf {
public:
    explicit Buffer(FileDescriptor fd) : m_fd(std::move(fd)), m_bytes(kSize) {
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

    /// errno of the first failed write, sync or close, 0 when there was none. sync: the bytes
    /// must be on the disk before the file takes the place of another.
    int Finish(bool sync) {
        Flush();
        if (sync && m_errno == 0 && ::fsync(m_fd.Get()) != 0) m_errno = errno;
        if (m_fd && ::close(m_fd.Release()) != 0 && m_errno == 0) m_errno = errno;
        return m_errno;
    }

protected:
    int_type overflow(int_type c) override {
        if (!Flush()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    static constexpr std::size_t kSize = 1 << 16;

    bool Flush() {
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
        if (m_errno != 0) return false;
        if (!pending.empty() && !WriteAll(m_fd.Get(), pending)) m_errno = errno;
        return m_errno == 0;
    }

    FileDescriptor m_fd;
    std::vector<char> m_bytes;
    int m_errno = 0;
};

FileWriter::FileWriter(const fs::path& path, Links links, mode_t mode)
    : FileWriter(path, links, mode, &PathError) {}

FileWriter::FileWriter(const fs::path& path, Links links, mode_t mode, Failure failure)
    : m_path(path.native()), m_failure(failure), m_stream(nullptr) {
    FileDescriptor fd = Open(path, links, mode, m_target, m_temporary);
    if (!fd) throw m_failure(errno, m_path);
    m_buffer = std::make_unique<Buffer>(std::move(fd));
    m_stream.rdbuf(m_buffer.get());
}

FileWriter::~FileWriter() {
    m_buffer->Finish(false);
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

void FileWriter::Close() {
    const bool beside = !m_temporary.empty();
    int failure = m_buffer->Finish(beside);
    if (failure == 0 && beside && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) throw m_failure(failure, m_path);
    if (beside) SyncFolder(m_target);
    m_temporary.clear();
}

void CheckWritable(const fs::path& path, Links links) {
    Placement placement;
    if (const int errnum = Place(path, links, placement); errnum != 0) {
        throw PathError(errnum, path.native());
    }
    if (placement.inPlace) return;
    fs::path temporary;
    const FileDescriptor fd = CreateBeside(placement.target, 0600, temporary);
    if (!fd) throw PathError(errno, path.native());
    ::unlink(temporary.c_str());
}

void ReplaceFile(const fs::path& path, const std::string& content, mode_t mode) {
    // The program's own description; a missing folder makes open() answer ENOENT, which the
    // program calls a missing path.
    const FileWriter::Failure failure = [](int errnum, const std::string&) {
        return FileError(errnum == ENOENT ? ENOTDIR : errnum);
    };
    FileWriter writer(path, Links::Refuse, mode, failure);
    writer.Stream() << content;
    writer.Close();
}

}  // namespace zentrel::platform
