#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zentrel::testsupport {

/// True when a server accepts connections on 127.0.0.1:port.
bool Accepts(int port);
/// Makes the tree at root readable to every user: the servers run from Debian's packages
/// serve files as an unprivileged one.
void OpenToOthers(const std::filesystem::path& root);
/// Starts words, a server that stays in the foreground, so that it dies with the test, and
/// waits until it accepts on port. False, with pid -1, when it ended or never answered there.
bool LaunchServer(std::vector<std::string> words, int port, pid_t& pid);
/// Kills the server started as pid and every session, then reaps it.
void StopServer(pid_t& pid);

/// How Debian's vsftpd is started for a test.
struct VsftpdOptions {
    /// The folder served: the anonymous root, or the login directory of the test user.
    std::filesystem::path root;
    /// Log in as a local user that the server creates and removes, whose login directory is
    /// root and who is not shut in there: PWD answers with root's full path.
    bool localUser = false;
    /// At most this many bytes per second on a data connection (0: no limit).
    long maxRate = 0;
    /// More lines of the configuration file, e.g. for TLS.
    std::vector<std::string> extraConfig;
};

/// Debian's vsftpd on 127.0.0.1 and a free port, with a configuration file of its own. The
/// served tree is made readable to the unprivileged user that vsftpd serves files as.
class VsftpdServer {
public:
    explicit VsftpdServer(VsftpdOptions options);
    /// Stops the server and removes the test user.
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    int Port() const { return m_port; }
    /// "anonymous", or the test user's name.
    const std::string& User() const { return m_user; }
    /// Empty for anonymous logins.
    const std::string& Password() const { return m_password; }
    /// The folder where vsftpd writes its configuration (and a test its certificates).
    const std::filesystem::path& StateFolder() const { return m_state.Path(); }
    /// Kills the server and every session, as a host that goes away would.
    void Stop();
    /// Halts (SIGSTOP) or resumes the server and every session: a host that stops answering.
    void Pause();
    void Resume();

private:
    /// Starts vsftpd on m_port; false when it did not come up there.
    bool Launch();
    void Signal(int signal) const;
    void CreateUser();
    void RemoveUser();

    VsftpdOptions m_options;
    TempFolder m_state;
    std::string m_user = "anonymous";
    std::string m_password;
    bool m_userCreated = false;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace zentrel::testsupport
