/*
 * Decides by its host key whether a connected session may go on to log in. The key is exported as
 * base64, decoded to its raw blob and made into a HostKey, so the fingerprint shown, compared and
 * stored has one source. libssh then looks the host up in the known hosts file. An empty refusal
 * means go on, and only the refusal of an unknown key carries the key itself.
 */
#include "SshHostKey.h"

#include <openssl/evp.h>

#include <memory>

#include "common/RunError.h"

namespace zentrel::platform {

namespace {

struct KeyDeleter {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};

// The key blob of a known_hosts line's base64 field.
std::string DecodeBase64(const std::string& text) {
    // Four base64 characters give three bytes, padding counted: 68 characters make room for 51
    // bytes, and one "=" at the end leaves 50.
    std::string blob(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(blob.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return {};
    blob.resize(static_cast<std::size_t>(length));
    // EVP_DecodeBlock counts the padding as bytes.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '=' && !blob.empty(); --i)
        blob.pop_back();
    return blob;
}

}  // namespace

HostKeyVerdict CheckHostKey(ssh_session session, const FtpTrust& trust, const std::string& host,
                            std::uint16_t port) {
    ssh_key offered = nullptr;
    if (ssh_get_server_publickey(session, &offered) != SSH_OK)
        return {std::string("The host offered no host key: ") + ssh_get_error(session), {}};
    // Frees the key on every return below.
    const std::unique_ptr<ssh_key_struct, KeyDeleter> owned(offered);
    char* exported = nullptr;
    if (ssh_pki_export_pubkey_base64(offered, &exported) != SSH_OK)
        return {std::string("The host key cannot be read: ") + ssh_get_error(session), {}};
    const std::string blob = DecodeBase64(exported);
    ssh_string_free_char(exported);
    const HostKey key =
        MakeHostKey(host, port, reinterpret_cast<const unsigned char*>(blob.data()), blob.size());
    const std::string presented = key.type + " " + key.fingerprint;
    // The lookup reads the file set as an option on the session, so trust.knownHostsFile must name
    // the same one.
    switch (ssh_session_is_known_server(session)) {
        case SSH_KNOWN_HOSTS_OK:
            return {};
        // OTHER means the file knows this host by a key of another type. Neither case looks at
        // acceptHostKey, so an agreed fingerprint cannot override a key already on file.
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER:
            return {"The host key of " + host + " has changed (now " + presented +
                        "): someone may be intercepting the connection. If the host's key was "
                        "really replaced, remove its line from " +
                        trust.knownHostsFile,
                    {}};
        case SSH_KNOWN_HOSTS_ERROR:
            return {"The known hosts file " + trust.knownHostsFile +
                        " cannot be read: " + ssh_get_error(session),
                    {}};
        case SSH_KNOWN_HOSTS_UNKNOWN:
        case SSH_KNOWN_HOSTS_NOT_FOUND:
            break;
    }
    if (!trust.acceptHostKey.empty() &&
        FingerprintListed(trust.acceptHostKey, key.host, key.fingerprint)) {
        try {
            AddKnownHost(trust.knownHostsFile, key);
            return {};
        } catch (const common::RunError& error) {
            // A key that cannot be stored is refused although the user agreed to it, and without
            // unknownKey.
            return {error.Description(), {}};
        }
    }
    return {"The host key of " + host + " is not known (" + presented +
                "). Compare the fingerprint with the one your host publishes; to trust the key, "
                "answer Yes when the desktop program asks, or run zentrel-cli with "
                "--trust-host-key " +
                key.fingerprint,
            key};
}

}  // namespace zentrel::platform
