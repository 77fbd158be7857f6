#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace zentrel::fuzz {

/// A TCP listener on 127.0.0.1 whose connections are served one after another, on a thread of
/// its own, by the session function, which gets the connected socket and closes nothing.
class LoopbackServer {
public:
    using Session = std::function<void(int socket)>;

    explicit LoopbackServer(Session session);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t Port() const { return m_port; }

private:
    void Serve();

    Session m_session;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::thread m_thread;
};

/// A listener on 127.0.0.1 at a free port; its port through port.
int ListenOnLoopback(std::uint16_t& port);
/// Waits up to milliseconds for a connection on listener; -1 when none came.
int AcceptWithin(int listener, int milliseconds);
/// Reads what arrives within milliseconds of quiet, up to the first occurrence of end (or
/// until the peer closes); the bytes read.
std::string ReadUntil(int socket, const std::string& end, int milliseconds);
/// Writes all of text, as far as the peer takes it.
void WriteAll(int socket, const std::string& text);

}  // namespace zentrel::fuzz
