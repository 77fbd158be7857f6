#pragma once

#include <libssh/libssh.h>

#include <string>
#include <vector>

#include "HostTrust.h"

namespace zentrel::platform {

/// An SFTP login in OpenSSH's order: a running ssh-agent, then the SSH_KEY_FILE named or else
/// the user's usual keys (id_ed25519, id_ecdsa, id_rsa) that exist, opened with
/// SSH_KEY_PASSPHRASE where they have one, then the password. What became of each is kept for
/// the refusal.
class SshLogin {
public:
    SshLogin(const FtpTrust& trust, std::string password);

    /// Tries each way on a connected session whose host key is trusted; true once the host
    /// accepts one. False when the host refused them all or the session failed.
    bool LogIn(ssh_session session);
    /// Each key tried and why it failed, in the order tried.
    const std::vector<KeyAttempt>& Tried() const { return m_tried; }
    /// The refusal: which keys were tried and why each failed.
    std::string Refusal(const std::string& user, const std::string& host) const;

private:
    /// True when the host accepted; false when it refused or the session failed.
    bool Outcome(ssh_session session, const std::string& key, int result);
    bool TryAgent(ssh_session session);
    bool TryKeyFile(ssh_session session, const std::string& path);
    bool TryPassword(ssh_session session, int methods);
    void Record(const std::string& key, const std::string& outcome);

    std::vector<std::string> m_keys;
    std::string m_passphrase;
    std::string m_password;
    bool m_hostHasNoPublicKey = false;
    bool m_sessionFailed = false;
    std::vector<KeyAttempt> m_tried;
};

}  // namespace zentrel::platform
