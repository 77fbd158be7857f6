#include "SshLogin.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>

namespace zentrel::platform {

namespace {

constexpr char kAgent[] = "ssh-agent";
constexpr char kPassword[] = "password";

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// An RSA key in either file format: the PEM header says so; an OpenSSH key names its type
// in the unencrypted public part at its start.
bool IsRsaKey(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::string body;
    bool openssh = false;
    while (std::getline(file, line) && body.size() < 200) {
        if (Has(line, "BEGIN RSA PRIVATE KEY")) return true;
        if (Has(line, "BEGIN OPENSSH PRIVATE KEY")) {
            openssh = true;
        } else if (openssh) {
            body += line;
        }
    }
    body.resize(body.size() / 4 * 4);
    std::string decoded(body.size(), '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                       reinterpret_cast<const unsigned char*>(body.data()),
                                       static_cast<int>(body.size()));
    return length > 0 &&
           Has(std::string_view(decoded.data(), static_cast<std::size_t>(length)), "ssh-rsa");
}

}  // namespace

SshLogin::SshLogin(const FtpTrust& trust, bool password)
    : m_passphrase(trust.sshKeyPassphrase), m_password(password) {
    if (!trust.sshKeyFile.empty()) {
        m_keys.push_back(trust.sshKeyFile);
        return;
    }
    if (trust.userKeyFolder.empty()) return;
    std::error_code error;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const std::filesystem::path key = std::filesystem::path(trust.userKeyFolder) / name;
        if (std::filesystem::is_regular_file(key, error)) m_keys.push_back(key.string());
    }
}

void SshLogin::Install(CURL* curl, std::size_t attempt) const {
    long methods = 0;
    if (attempt < m_keys.size()) {
        methods |= CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, m_keys[attempt].c_str());
        if (!m_passphrase.empty()) curl_easy_setopt(curl, CURLOPT_KEYPASSWD, m_passphrase.c_str());
    }
    // The agent with the first connect, the password after every key, as OpenSSH orders them.
    if (attempt == 0) methods |= CURLSSH_AUTH_AGENT;
    if (m_password && attempt + 1 == Attempts())
        methods |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, methods);
}

void SshLogin::Note(std::size_t attempt, std::string_view text) {
    const std::string key = attempt < m_keys.size() ? m_keys[attempt] : "";
    if (Has(text, "SSH authentication methods available:") && !Has(text, "publickey")) {
        m_hostHasNoPublicKey = true;
    } else if (Has(text, "SSH public key authentication failed: ")) {
        const std::string_view failure = text.substr(text.find(": ") + 2);
        Record(key, KeyOutcome(key, std::string(failure.substr(0, failure.find('\n')))));
    } else if (Has(text, "Initialized SSH public key authentication")) {
        Record(key, "accepted");
    } else if (Has(text, "Failure connecting to agent")) {
        Record(kAgent, "not running (no SSH_AUTH_SOCK, or nothing answers there)");
    } else if (Has(text, "No identity would match")) {
        Record(kAgent, "the host accepted none of its keys");
    } else if (Has(text, "Agent based authentication successful")) {
        Record(kAgent, "accepted");
    } else if (Has(text, "SSH password authentication failed") ||
               Has(text, "keyboard interactive authentication failed")) {
        Record(kPassword, "refused by the host");
    }
}

void SshLogin::Record(const std::string& key, const std::string& outcome) {
    for (KeyAttempt& tried : m_tried) {
        if (tried.key == key) {
            tried.outcome = outcome;
            return;
        }
    }
    m_tried.push_back({key, outcome});
}

std::string SshLogin::KeyOutcome(const std::string& key, const std::string& failure) const {
    if (Has(failure, "Unable to open private key file"))
        return "no such file, or it cannot be read";
    if (Has(failure, "Wrong passphrase")) {
        return m_passphrase.empty()
                   ? "it has a passphrase: give it as SSH_KEY_PASSPHRASE"
                   : "SSH_KEY_PASSPHRASE does not open it, or its format cannot be read";
    }
    if (Has(failure, "Username/PublicKey combination invalid")) {
        if (IsRsaKey(key)) {
            return "refused by the host: RSA keys are signed with SHA-1 by this build's SSH "
                   "library, which OpenSSH 8.8 and later refuse; use an ed25519 or ECDSA key";
        }
        return "refused by the host (not in its authorized keys for this user)";
    }
    return failure;
}

std::string SshLogin::Refusal(const std::string& user, const std::string& host) const {
    std::string text = "The host " + host + " refused the SFTP login of " + user + ". Tried: ";
    if (m_hostHasNoPublicKey) text += "no key (the host takes none); ";
    if (m_keys.empty()) text += "no key file (none named in SSH_KEY_FILE, none in ~/.ssh); ";
    for (const KeyAttempt& tried : m_tried) text += tried.key + ": " + tried.outcome + "; ";
    if (!m_password) text += "password: none given";
    if (text.ends_with("; ")) text.resize(text.size() - 2);
    return text;
}

}  // namespace zentrel::platform
