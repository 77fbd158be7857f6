#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zentrel::testsupport {

/// A server script run as a child process; the first line it prints is its port.
class ServerProcess {
public:
    /// Starts /usr/bin/python3 with the script and its arguments and waits for the port.
    ServerProcess(const std::string& script, const std::vector<std::string>& arguments);
    /// Kills the server if it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return m_ports.front(); }
    /// Every port of a server that listens on several (the first line held them all).
    const std::vector<int>& Ports() const { return m_ports; }
    /// The script's process.
    pid_t Pid() const { return m_pid; }
    /// Kills the server at once, as a host that goes away would.
    void Stop();

private:
    pid_t m_pid = -1;
    std::vector<int> m_ports;
};

}  // namespace zentrel::testsupport
