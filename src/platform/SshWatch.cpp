/*
 * Ends blocking libssh waits from inside libssh's own polling. The constructor puts a periodic
 * timer in an ssh_event, and Attach adds the session's socket to it, so Tick runs while a libssh
 * call waits. Tick weighs the stop flag and the limits last set by Watch, and CutNow records the
 * reason and shuts the socket down. Watch measures from the byte counter that Attach zeroes, so
 * call it after Attach.
 */
#include "SshWatch.h"

#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <poll.h>
#include <cerrno>
#include <cstring>

#include "common/RunError.h"

namespace zentrel::platform {

namespace {

constexpr long kTickNanoseconds = 100'000'000;

}  // namespace

SshWatch::SshWatch() {
    m_timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    m_event = ssh_event_new();
    const itimerspec every{{0, kTickNanoseconds}, {0, kTickNanoseconds}};
    // A throwing constructor runs no destructor, so the branch frees whatever was already made.
    if (m_timer < 0 || m_event == nullptr || ::timerfd_settime(m_timer, 0, &every, nullptr) != 0 ||
        ssh_event_add_fd(m_event, m_timer, POLLIN, &SshWatch::Tick, this) != SSH_OK) {
        const int error = errno;
        if (m_event != nullptr) ssh_event_free(m_event);
        if (m_timer >= 0) ::close(m_timer);
        throw common::RunError(
            common::errors::kOutOfMemory,
            std::string("Cannot watch the SSH connection: ") + std::strerror(error));
    }
}

SshWatch::~SshWatch() {
    Detach();
    ssh_event_remove_fd(m_event, m_timer);
    ssh_event_free(m_event);
    ::close(m_timer);
}

void SshWatch::Attach(ssh_session session) {
    Detach();
    m_cut = Cut::None;
    if (ssh_event_add_session(m_event, session) != SSH_OK)
        throw common::RunError(common::errors::kInternalError,
                               "Cannot watch the SSH connection: it has not begun to connect");
    // Set only after the add succeeded, so that Detach does nothing for a session that never
    // joined.
    m_session = session;
    m_counter = {};
    ssh_set_counters(session, &m_counter, nullptr);
}

void SshWatch::Detach() {
    if (m_session == nullptr) return;
    ssh_event_remove_session(m_event, m_session);
    ssh_set_counters(m_session, nullptr, nullptr);
    m_session = nullptr;
}

void SshWatch::Watch(long seconds, std::int64_t floorBytes, long windowSeconds) {
    const Clock::time_point now = Clock::now();
    m_hasDeadline = seconds > 0;
    m_deadline = now + std::chrono::seconds(seconds);
    m_floorBytes = windowSeconds > 0 ? floorBytes : 0;
    m_window = std::chrono::seconds(windowSeconds);
    m_windowStart = now;
    // The counter runs on through the session, so each window needs its own starting value.
    m_windowBytes = m_counter.in_bytes;
}

void SshWatch::CutNow(Cut reason) {
    // The first reason stays, whatever cuts follow.
    if (m_cut == Cut::None) m_cut = reason;
    // The socket stays open for libssh to close: only its traffic ends.
    if (m_session != nullptr && ssh_get_fd(m_session) != SSH_INVALID_SOCKET)
        ::shutdown(ssh_get_fd(m_session), SHUT_RDWR);
}

int SshWatch::Tick(socket_t fd, int, void* self) {
    auto* watch = static_cast<SshWatch*>(self);
    std::uint64_t expirations = 0;
    // Drains the non-blocking timer until read fails; left readable, it would wake every poll at
    // once.
    while (::read(fd, &expirations, sizeof expirations) > 0) {
    }
    if (watch->m_cut != Cut::None) return 0;
    const Clock::time_point now = Clock::now();
    if (watch->Stopping()) {
        watch->CutNow(Cut::Stopped);
    } else if (watch->m_hasDeadline && now >= watch->m_deadline) {
        watch->CutNow(Cut::TimedOut);
    } else if (watch->m_floorBytes > 0 && now - watch->m_windowStart >= watch->m_window) {
        // Windows follow one another without overlap. With a floor of 1000, a count going from
        // 5000 to 5600 moved 600 bytes and is cut.
        const std::uint64_t moved = watch->m_counter.in_bytes - watch->m_windowBytes;
        if (moved < static_cast<std::uint64_t>(watch->m_floorBytes)) {
            watch->CutNow(Cut::Stalled);
        } else {
            watch->m_windowStart = now;
            watch->m_windowBytes = watch->m_counter.in_bytes;
        }
    }
    return 0;
}

}  // namespace zentrel::platform
