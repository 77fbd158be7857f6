#pragma once

#include <libssh/libssh.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace zentrel::platform {

/// Watches the waits of a blocking libssh session from inside libssh's own socket polling: a
/// timer in the session's poll context wakes every wait ten times a second, so that Stop, a
/// deadline or a low-speed floor ends a wait on a host that stopped answering at once. It
/// ends it by shutting the session's socket down: the call under way fails and the session is
/// over.
class SshWatch {
public:
    enum class Cut { None, Stopped, TimedOut, Stalled };

    SshWatch();
    ~SshWatch();
    SshWatch(const SshWatch&) = delete;
    SshWatch& operator=(const SshWatch&) = delete;

    /// Takes the session's socket into the watched poll context; the session must have begun
    /// to connect. Detach before the session is freed.
    void Attach(ssh_session session);
    void Detach();
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    bool Stopping() const { return m_stop != nullptr && m_stop->load(); }

    /// Watches the calls until the next Watch: each is cut after seconds in all (0: no
    /// deadline), and when fewer than floorBytes arrive in any window of windowSeconds (0: no
    /// floor).
    void Watch(long seconds, std::int64_t floorBytes, long windowSeconds);
    /// Why the session was cut, if it was.
    Cut Reason() const { return m_cut; }
    /// Cuts the session now (Stop with no call under way).
    void CutNow(Cut reason);

private:
    using Clock = std::chrono::steady_clock;
    static int Tick(socket_t fd, int revents, void* self);

    int m_timer = -1;
    ssh_event m_event = nullptr;
    ssh_session m_session = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    ssh_counter_struct m_counter{};
    Cut m_cut = Cut::None;
    Clock::time_point m_deadline{};
    bool m_hasDeadline = false;
    std::int64_t m_floorBytes = 0;
    Clock::duration m_window{};
    Clock::time_point m_windowStart{};
    std::uint64_t m_windowBytes = 0;
};

}  // namespace zentrel::platform
