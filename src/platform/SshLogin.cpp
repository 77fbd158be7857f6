/*
 * Logs a user in to an SSH session by trying the ways the host says it takes until one is
 * accepted. The constructor picks the key files; LogIn then goes through agent, key files and
 * password, and each try leaves a record of how it ended. An unexpected result marks the session
 * as failed, which ends the tries and is not reset, so one object serves one session. Refusal
 * joins the records into a single message.
 */
#include "SshLogin.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "FileDescriptor.h"

namespace zentrel::platform {

namespace {

constexpr char kAgent[] = "ssh-agent";
constexpr char kPassword[] = "password";

struct KeyDeleter {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};

// What opening a key file came to: whether libssh asked for a passphrase, and the one given.
struct PassphraseAsk {
    // Not owned: it points at the login's m_passphrase, which outlives the import.
    const std::string* passphrase = nullptr;
    // Tells a file that could not be read as a key from one whose passphrase was missing or wrong.
    bool asked = false;
};

// libssh calls this for an encrypted key file, with the PassphraseAsk as data. Returning -1 makes
// the import fail, so an empty passphrase, or one that does not fit with its closing zero, is not
// handed over: a buffer of 128 takes 127 characters but not 128.
int GivePassphrase(const char*, char* buffer, std::size_t length, int, int, void* data) {
    auto* ask = static_cast<PassphraseAsk*>(data);
    ask->asked = true;
    if (ask->passphrase->empty() || ask->passphrase->size() >= length) return -1;
    std::memcpy(buffer, ask->passphrase->c_str(), ask->passphrase->size() + 1);
    return 0;
}

// True when something answers on the agent's socket; libssh alone says "denied" either way.
bool AgentAnswers() {
    const char* path = std::getenv("SSH_AUTH_SOCK");
    const std::size_t length = path != nullptr ? std::strlen(path) : 0;
    // sun_path must hold the path and its closing zero; on Linux it has 108 bytes, so 107
    // characters are the most.
    if (length == 0 || length >= sizeof(sockaddr_un::sun_path)) return false;
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, length + 1);
    return ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
           0;
}

}  // namespace

SshLogin::SshLogin(const FtpTrust& trust, std::string password)
    : m_passphrase(trust.sshKeyPassphrase), m_password(std::move(password)) {
    // A named key file stands alone, without the usual keys. It is not checked here, so a missing
    // one still appears among the tries with its reason.
    if (!trust.sshKeyFile.empty()) {
        m_keys.push_back(trust.sshKeyFile);
        return;
    }
    if (trust.userKeyFolder.empty()) return;
    std::error_code error;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const std::filesystem::path key = std::filesystem::path(trust.userKeyFolder) / name;
        // With the error argument a folder that cannot be read does not throw; its keys count as
        // absent.
        if (std::filesystem::is_regular_file(key, error)) m_keys.push_back(key.string());
    }
}

bool SshLogin::LogIn(ssh_session session) {
    // "none" asks the host which ways it takes.
    const int none = ssh_userauth_none(session, nullptr);
    if (none == SSH_AUTH_SUCCESS) return true;
    if (none == SSH_AUTH_ERROR) {
        m_sessionFailed = true;
        return false;
    }
    // The host's answer to the "none" request fills this list, so the order of the two calls
    // matters.
    const int methods = ssh_userauth_list(session, nullptr);
    if ((methods & SSH_AUTH_METHOD_PUBLICKEY) != 0) {
        if (TryAgent(session)) return true;
        for (const std::string& key : m_keys) {
            // Stops before the next file, so that a key that was never offered is not recorded as
            // failing.
            if (m_sessionFailed) return false;
            if (TryKeyFile(session, key)) return true;
        }
    } else {
        m_hostHasNoPublicKey = true;
    }
    return !m_sessionFailed && TryPassword(session, methods);
}

bool SshLogin::TryAgent(ssh_session session) {
    if (!AgentAnswers()) {
        Record(kAgent, "not running (no SSH_AUTH_SOCK, or nothing answers there)");
        return false;
    }
    const int result = ssh_userauth_agent(session, nullptr);
    // A denial is settled here because Outcome would take it for a failed session and end the
    // remaining tries.
    if (result == SSH_AUTH_DENIED) {
        Record(kAgent, "the host accepted none of its keys");
        return false;
    }
    return Outcome(session, kAgent, result);
}

bool SshLogin::TryKeyFile(ssh_session session, const std::string& path) {
    PassphraseAsk ask{&m_passphrase};
    ssh_key loaded = nullptr;
    // No passphrase is passed directly, so libssh asks through GivePassphrase, and only for a key
    // that needs one.
    const int read =
        ssh_pki_import_privkey_file(path.c_str(), nullptr, &GivePassphrase, &ask, &loaded);
    const std::unique_ptr<ssh_key_struct, KeyDeleter> key(loaded);
    if (read == SSH_EOF) {
        Record(path, "no such file, or it cannot be read");
        return false;
    }
    if (read != SSH_OK) {
        if (!ask.asked) {
            Record(path, "its format cannot be read as a private key");
        } else if (m_passphrase.empty()) {
            Record(path, "it has a passphrase: give it as SSH_KEY_PASSPHRASE");
        } else {
            Record(path, "SSH_KEY_PASSPHRASE does not open it");
        }
        return false;
    }
    const int result = ssh_userauth_publickey(session, nullptr, key.get());
    if (result == SSH_AUTH_DENIED) {
        Record(path, "refused by the host (not in its authorized keys for this user)");
        return false;
    }
    return Outcome(session, path, result);
}

bool SshLogin::TryPassword(ssh_session session, int methods) {
    // An empty password is no attempt: it leaves no record, and Refusal says that none was given.
    if (m_password.empty()) return false;
    int result = SSH_AUTH_DENIED;
    if ((methods & SSH_AUTH_METHOD_PASSWORD) != 0) {
        result = ssh_userauth_password(session, nullptr, m_password.c_str());
    } else if ((methods & SSH_AUTH_METHOD_INTERACTIVE) != 0) {
        // Keyboard-interactive: the password answers each prompt that hides what is typed.
        result = ssh_userauth_kbdint(session, nullptr, nullptr);
        // SSH_AUTH_INFO means a round of prompts is waiting. Calling ssh_userauth_kbdint again
        // sends the answers and brings the result or a further round, which may hold no prompts at
        // all.
        while (result == SSH_AUTH_INFO) {
            const int prompts = ssh_userauth_kbdint_getnprompts(session);
            for (int i = 0; i < prompts; ++i) {
                char echo = 0;
                ssh_userauth_kbdint_getprompt(session, static_cast<unsigned>(i), &echo);
                // A prompt that shows what is typed asks for something else, so it gets an empty
                // answer and not the password.
                ssh_userauth_kbdint_setanswer(session, static_cast<unsigned>(i),
                                              echo != 0 ? "" : m_password.c_str());
            }
            result = ssh_userauth_kbdint(session, nullptr, nullptr);
        }
    } else {
        Record(kPassword, "the host takes none");
        return false;
    }
    if (result == SSH_AUTH_DENIED) {
        Record(kPassword, "refused by the host");
        return false;
    }
    return Outcome(session, kPassword, result);
}

// Callers deal with SSH_AUTH_DENIED first; here it would fall into the default branch and mark the
// session as failed.
bool SshLogin::Outcome(ssh_session session, const std::string& key, int result) {
    switch (result) {
        case SSH_AUTH_SUCCESS:
            Record(key, "accepted");
            return true;
        case SSH_AUTH_PARTIAL:
            Record(key, "accepted, but the host asks for a further way as well");
            // Not yet logged in, but the session is sound, so LogIn goes on to the next way.
            return false;
        default:
            m_sessionFailed = true;
            Record(key, std::string("failed: ") + ssh_get_error(session));
            return false;
    }
}

void SshLogin::Record(const std::string& key, const std::string& outcome) {
    // One entry per key: a second outcome replaces the first in place, so the order stays that of
    // the first tries.
    for (KeyAttempt& tried : m_tried) {
        if (tried.key == key) {
            tried.outcome = outcome;
            return;
        }
    }
    m_tried.push_back({key, outcome});
}

std::string SshLogin::Refusal(const std::string& user, const std::string& host) const {
    std::string text = "The host " + host + " refused the SFTP login of " + user + ". Tried: ";
    if (m_hostHasNoPublicKey) text += "no key (the host takes none); ";
    if (m_keys.empty()) text += "no key file (none named in SSH_KEY_FILE, none in ~/.ssh); ";
    for (const KeyAttempt& tried : m_tried) text += tried.key + ": " + tried.outcome + "; ";
    if (m_password.empty()) text += "password: none given";
    // Parts end in "; " except the last about a missing password, so a trailing separator is cut
    // only where there is one.
    if (text.ends_with("; ")) text.resize(text.size() - 2);
    return text;
}

}  // namespace zentrel::platform
