#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentrel::platform {

/// What a connect trusts besides the system's certificate authorities and the known hosts.
struct FtpTrust {
    /// A PEM file of further trusted certificates (TLS_CA_FILE); empty for none.
    std::string caFile;
    /// SHA-256 fingerprints of certificates trusted as they are (TLS_FINGERPRINTS).
    std::string fingerprints;
    /// The program's known_hosts file for SFTP host keys.
    std::string knownHostsFile;
    /// The private key for SFTP logins (SSH_KEY_FILE); empty for the user's own keys.
    std::string sshKeyFile;
    /// The folder of the user's own keys (~/.ssh).
    std::string userKeyFolder;
    /// The passphrase of the key files (SSH_KEY_PASSPHRASE); never logged or stored.
    std::string sshKeyPassphrase;
    /// The fingerprint of an unknown host key the user has agreed to trust: when the host
    /// presents that key it is added to the known hosts.
    std::string acceptHostKey;
};

/// An SFTP host key: who presented it and what it is.
struct HostKey {
    std::string host;
    std::uint16_t port = 22;
    /// The key's algorithm name, "ssh-ed25519", "ssh-rsa", ...
    std::string type;
    /// The key blob in base64, as a known_hosts line holds it.
    std::string base64;
    /// "SHA256:" and the unpadded base64 of the blob's SHA-256, as ssh-keygen -l shows it.
    std::string fingerprint;
};

/// An FTPS certificate that the last connect refused: what a front end shows beside the
/// question whether to trust it.
struct HostCertificate {
    std::string host;
    /// The names as OpenSSL's one-line form shows them ("CN = 127.0.0.1").
    std::string subject;
    std::string issuer;
    /// Validity, "YYYY-MM-DD hh:mm:ss UTC".
    std::string notBefore;
    std::string notAfter;
    /// The full SHA-256 fingerprint, hex pairs with colons.
    std::string fingerprint;
    /// Why it was refused, as the message says it.
    std::string reason;
};

/// One way an SFTP login tried to prove who the user is, and what became of it.
struct KeyAttempt {
    /// A key file's path, "ssh-agent" or "password".
    std::string key;
    /// "accepted", or why it failed.
    std::string outcome;
};

/// The host key of a raw SSH key blob.
HostKey MakeHostKey(const std::string& host, std::uint16_t port, const unsigned char* blob,
                    std::size_t length);
/// Appends the key to a known_hosts file ("[host]:port" unless the port is 22); RunError on
/// failure.
void AddKnownHost(const std::string& knownHostsFile, const HostKey& key);

/// True when fingerprint (hex pairs with or without colons, any case; SHA256: forms too) is
/// one of the blank- or ";"-separated entries of list that trust it at host: an entry
/// FINGERPRINT@HOST at that host only (the name in any case), a bare FINGERPRINT at every host.
bool FingerprintListed(const std::string& list, const std::string& host,
                       const std::string& fingerprint);
/// True when list holds an entry FINGERPRINT@HOST for host.
bool HostPinned(const std::string& list, const std::string& host);
/// list with the entry fingerprint@host in place of the entries it held for host before; the
/// bare entries stay.
std::string PinFingerprint(const std::string& list, const std::string& host,
                           const std::string& fingerprint);

}  // namespace zentrel::platform
