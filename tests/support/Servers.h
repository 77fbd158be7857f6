#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServerProcess.h"
#include "TempFolder.h"

namespace zentrel::testsupport {

/// How the test FTP server is started.
struct FtpServerOptions {
    /// The folder served as the host's "/".
    std::filesystem::path root;
    std::string user = "tester";
    std::string password = "Pw-7x!secret";
    /// Host paths whose LIST or RETR answers 550.
    std::vector<std::string> deny;
    /// "CMD:N": the server exits when command CMD arrives for the N-th time.
    std::string dieOn;
    /// "CMD:N:STALL": a stall (see Stall) starts when command CMD arrives for the N-th time.
    std::string stallOn;
    /// No MLSD: listings come from LIST, as on hosts without RFC 3659.
    bool noMlsd = false;
    /// "endless-retr", "endless-list" or "endless-line": a host that sends without end.
    std::string hostile;
};

/// The real FTP server (pyftpdlib) on 127.0.0.1, with a login count and stalls on demand.
class FtpServer {
public:
    explicit FtpServer(FtpServerOptions options);

    int Port() const { return m_process->Port(); }
    const FtpServerOptions& Options() const { return m_options; }
    /// Successful logins since the start.
    int Logins() const;
    /// From now on: "greeting" (no banner), "silent" (listings and RETR unanswered), "data"
    /// (150, no data) or "trickle" (the first bytes, then the whole server hangs).
    void Stall(const std::string& mode) const;
    void Unstall() const;
    /// Kills the server, as a host that goes away would.
    void Stop() { m_process->Stop(); }

private:
    FtpServerOptions m_options;
    TempFolder m_state;
    std::unique_ptr<ServerProcess> m_process;
};

/// The real HTTP test server on 127.0.0.1 (see http_server.py for its addresses), on one port
/// or on several at once: hosts that share the server's counters.
class HttpServer {
public:
    explicit HttpServer(int ports = 1);

    int Port() const { return m_process.Port(); }
    /// "http://127.0.0.1:PORT" followed by path, PORT the host-th port.
    std::string Url(const std::string& path, std::size_t host = 0) const;
    /// The server's counters (lines of /stats); reset clears them afterwards.
    std::string Stats(bool reset = false) const;

private:
    ServerProcess m_process;
};

/// A port on 127.0.0.1 where nothing listens.
int RefusedPort();

}  // namespace zentrel::testsupport
