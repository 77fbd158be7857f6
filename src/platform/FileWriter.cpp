#include "FileWriter.h"

#include <fcntl.h>

#include <cerrno>
#include <streambuf>
#include <vector>

#include "FileErrors.h"

namespace zentrel::platform {

namespace {

FileDescriptor CreateFile(const std::filesystem::path& path, Links links) {
    if (links == Links::Refuse) return CreateRegularFile(path);
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd) throw PathError(errno, path.native());
    return fd;
}

}  // namespace

/// Collects the stream's bytes and writes them in large blocks; remembers the first failure.
class FileWriter::Buffer : public std::streambuf {
public:
    explicit Buffer(FileDescriptor fd) : m_fd(std::move(fd)), m_bytes(kSize) {
        setp(m_bytes.data(), m_bytes.data() + m_bytes.size());
    }

    /// errno of the first failed write or close, 0 when there was none.
    int Finish() {
        Flush();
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

FileWriter::FileWriter(const std::filesystem::path& path, Links links)
    : m_path(path.native()),
      m_buffer(std::make_unique<Buffer>(CreateFile(path, links))),
      m_stream(m_buffer.get()) {}

FileWriter::~FileWriter() = default;

void FileWriter::Close() {
    if (const int failure = m_buffer->Finish(); failure != 0) throw PathError(failure, m_path);
}

}  // namespace zentrel::platform
