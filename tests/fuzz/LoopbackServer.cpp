/*
 * Plays the remote host for a client under test, using plain POSIX sockets. The constructor opens
 * the listener and a wake pipe, then starts a thread that polls both and hands each accepted
 * socket to the session. The destructor ends that loop through the pipe. Sessions can talk through
 * the timed read and the full write here.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace zentrel::fuzz {

int ListenOnLoopback(std::uint16_t& port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed port makes bind pick a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

int AcceptWithin(int listener, int milliseconds) {
    pollfd waiting{listener, POLLIN, 0};
    if (poll(&waiting, 1, milliseconds) <= 0) return -1;
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

std::string ReadUntil(int socket, const std::string& end, int milliseconds) {
    std::string bytes;
    char buffer[4096];
    // Searching all bytes so far finds an end split across reads; bytes read after it are returned
    // too.
    while (bytes.find(end) == std::string::npos) {
        // The timeout starts anew for each read, so it limits silence, not total time.
        pollfd waiting{socket, POLLIN, 0};
        if (poll(&waiting, 1, milliseconds) <= 0) break;
        const ssize_t got = read(socket, buffer, sizeof buffer);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

void WriteAll(int socket, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE and kill the process.
        const ssize_t put = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) return;
        sent += static_cast<std::size_t>(put);
    }
}

LoopbackServer::LoopbackServer(Session session) : m_session(std::move(session)) {
    m_listener = ListenOnLoopback(m_port);
    if (m_listener < 0 || pipe2(m_wake, O_CLOEXEC) != 0) return;
    // Started last, since Serve uses the listener and the pipe.
    m_thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    if (m_wake[1] >= 0) {
        const char stop = 0;
        (void)!write(m_wake[1], &stop, 1);
    }
    // A running session finishes first; closing before the join would pull descriptors from under
    // Serve.
    if (m_thread.joinable()) m_thread.join();
    for (const int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0) close(fd);
}

void LoopbackServer::Serve() {
    for (;;) {
        pollfd waiting[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The stop byte wins over connections still waiting.
        if (poll(waiting, 2, -1) < 0 || (waiting[1].revents & POLLIN) != 0) return;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        m_session(connection);
        close(connection);
    }
}

}  // namespace zentrel::fuzz
