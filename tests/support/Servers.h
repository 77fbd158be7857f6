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
    /// "endless-retr", "endless-list" or "endless-line": a host that sends without end;
    /// "garbage-greeting": a host whose greeting is not an FTP reply.
    std::string hostile;
    /// "KIND:RATE": each RETR goes wrong with the chance RATE, drawn from seed; KIND is a reply
    /// code (425, 450, 451, 452, 500, 530), 426 (the data connection cut half-way) or short
    /// (half the file, then 226).
    std::string retrFault;
    int seed = 0;
    /// FTPS: "explicit" or "implicit"; empty for plain FTP.
    std::string tls;
    /// The certificate the FTPS server shows: "good", "expired", "other" or "self" (see
    /// TestCertificates).
    std::string certificate = "good";
    /// Every reply and data connection waits this long first, as across a network.
    int delayMs = 0;
    /// A client's connections beyond this are refused with 421; 0 for no limit.
    int maxPerIp = 0;
};

/// The tests' certificates, made once per process: ca.pem, the authority that signed
/// good.pem (made out to 127.0.0.1), expired.pem and other.pem (other.example); and self.pem,
/// made out to 127.0.0.1 and signed by itself. Each NAME.pem has its NAME.key.
const std::filesystem::path& TestCertificates();
/// The SHA-256 fingerprint of a PEM certificate as openssl x509 -fingerprint prints it.
std::string CertificateFingerprint(const std::filesystem::path& pem);

/// The real FTP server (pyftpdlib) on 127.0.0.1, with a login count and stalls on demand.
class FtpServer {
public:
    explicit FtpServer(FtpServerOptions options);

    int Port() const { return m_process->Port(); }
    const FtpServerOptions& Options() const { return m_options; }
    /// Successful logins since the start.
    int Logins() const;
    /// From now on: "greeting" (no banner), "silent" (listings and RETR unanswered), "data"
    /// (150, no data), "trickle" (the first bytes, then the whole server hangs) or "drip" (two
    /// bytes a second without end).
    void Stall(const std::string& mode) const;
    void Unstall() const;
    /// Kills the server, as a host that goes away would.
    void Stop() { m_process->Stop(); }

private:
    FtpServerOptions m_options;
    TempFolder m_state;
    std::unique_ptr<ServerProcess> m_process;
};

/// OpenSSH's sshd serving SFTP on 127.0.0.1, run by this user with a configuration, a host key
/// and a login key of its own.
class SftpServer {
public:
    SftpServer();

    int Port() const { return m_process->Port(); }
    /// This user's login name.
    std::string User() const;
    /// The private key that logs this user in.
    std::filesystem::path ClientKey() const { return m_state.Path() / "client_key"; }
    /// The host key's fingerprint as ssh-keygen -l prints it ("SHA256:...").
    std::string HostKeyFingerprint() const;
    /// Lets the key of a public key file log this user in too.
    void Authorize(const std::filesystem::path& publicKey) const;
    /// Halts (SIGSTOP) or resumes the server and every session: a host that stops answering.
    void Pause() const;
    void Resume() const;

private:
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

/// Python's http.server serving a folder on 127.0.0.1 (web_site_server.py), with faults at
/// the addresses given as "KIND:PATH" (die, stall, loop, busy, bomb, deny).
class WebSiteServer {
public:
    explicit WebSiteServer(const std::filesystem::path& root,
                           const std::vector<std::string>& faults = {});
    /// "http://127.0.0.1:PORT".
    std::string Origin() const;
    /// Kills the server at once.
    void Kill() { m_process.Stop(); }

private:
    ServerProcess m_process;
};

/// Debian's nginx serving a folder on 127.0.0.1 as the test's user (nginx_server.py):
/// HTTP/1.1, or with tls HTTPS and HTTP/2 with the certificate of TestCertificates();
/// extra goes into its server block.
class NginxServer {
public:
    NginxServer(const std::filesystem::path& root, bool tls, const std::string& extra = "");
    /// "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string Origin() const;

private:
    TempFolder m_state;
    bool m_tls;
    std::unique_ptr<ServerProcess> m_process;
};

}  // namespace zentrel::testsupport
