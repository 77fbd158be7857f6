#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>
#include <vector>

#include "HostTrust.h"

namespace zentrel::platform {

/// The keys an SFTP login tries, as OpenSSH does: the SSH_KEY_FILE named, else the user's
/// usual keys (id_ed25519, id_ecdsa, id_rsa) that exist; a running ssh-agent; then the
/// password. libcurl offers one key file per connect, so each key gets a connect of its own.
/// What became of each is kept for the refusal.
class SshLogin {
public:
    /// password: whether the profile gives one.
    SshLogin(const FtpTrust& trust, bool password);

    /// Connects needed to try every key: one per key file, at least one.
    std::size_t Attempts() const { return m_keys.empty() ? 1 : m_keys.size(); }
    /// Sets the login options of one attempt on a curl handle.
    void Install(CURL* curl, std::size_t attempt) const;
    /// Reads one of curl's information lines during an attempt.
    void Note(std::size_t attempt, std::string_view text);
    /// Each key tried and why it failed, in the order tried.
    const std::vector<KeyAttempt>& Tried() const { return m_tried; }
    /// The refusal: which keys were tried and why each failed.
    std::string Refusal(const std::string& user, const std::string& host) const;

private:
    void Record(const std::string& key, const std::string& outcome);
    std::string KeyOutcome(const std::string& key, const std::string& failure) const;

    std::vector<std::string> m_keys;
    std::string m_passphrase;
    bool m_password = false;
    bool m_hostHasNoPublicKey = false;
    std::vector<KeyAttempt> m_tried;
};

}  // namespace zentrel::platform
