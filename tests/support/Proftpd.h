#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace zentrel::testsupport {

/// proftpd 1.3.8 from Debian, unpacked by scripts/install-deps beside vsftpd, on 127.0.0.1 and
/// a free port with a configuration of its own: anonymous logins shut in root, links shown as
/// such in LIST and MLSD.
class ProftpdServer {
public:
    explicit ProftpdServer(const std::filesystem::path& root);
    /// Stops the server and every session.
    ~ProftpdServer();
    ProftpdServer(const ProftpdServer&) = delete;
    ProftpdServer& operator=(const ProftpdServer&) = delete;

    int Port() const { return m_port; }
    std::string User() const { return "anonymous"; }
    std::string Password() const { return "test@example.com"; }

private:
    /// Starts proftpd on m_port; false when it did not come up there.
    bool Launch();
    void Stop();

    std::filesystem::path m_root;
    TempFolder m_state;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace zentrel::testsupport
