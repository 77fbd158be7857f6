/*
 * Ties a descriptor to one owner at a time, with -1 meaning none; moving hands it over and leaves
 * the source empty.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace zentrel::platform {

/// Owns an open file descriptor and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        // Without this test, a self-move would close the descriptor it is meant to keep.
        if (this != &other) {
            Close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    explicit operator bool() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    /// Gives the descriptor up without closing it.
    int Release() { return std::exchange(m_fd, -1); }

private:
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        // Resetting to -1 keeps a second Close from closing a number the system has since reused.
        m_fd = -1;
    }

    int m_fd = -1;
};

}  // namespace zentrel::platform
