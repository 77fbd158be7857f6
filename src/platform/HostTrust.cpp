#include "HostTrust.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "LocalFiles.h"

namespace zentrel::platform {

namespace {

std::string Base64(const unsigned char* bytes, std::size_t length) {
    // Every three bytes begun take four characters, so a 32-byte digest needs 4 * 11 = 44.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string text(4 * ((length + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes,
                                        static_cast<int>(length));
    text.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return text;
}

// The algorithm name that opens an SSH key blob: a 32-bit big-endian length and the name.
std::string BlobType(const unsigned char* blob, std::size_t length) {
    if (length < 4) return "unknown";
    const std::size_t nameLength = (std::size_t{blob[0]} << 24) | (std::size_t{blob[1]} << 16) |
                                   (std::size_t{blob[2]} << 8) | std::size_t{blob[3]};
    // The length comes from the blob, so it is checked against the bytes that follow it; the test
    // above keeps length - 4 from wrapping. Bytes 0, 0, 0, 11 announce the 11 characters of
    // "ssh-ed25519".
    if (nameLength == 0 || nameLength > length - 4) return "unknown";
    return std::string(reinterpret_cast<const char*>(blob + 4), nameLength);
}

// A fingerprint in one comparable form: hex forms without colons in upper case, SHA256: forms
// with their base64 as written and without padding.
std::string Comparable(const std::string& text) {
    if (text.rfind("SHA256:", 0) == 0 || text.rfind("sha256:", 0) == 0) {
        // Base64 is case-sensitive, so only the prefix is normalised and the rest keeps its case.
        std::string encoded = text.substr(7);
        while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
        return "SHA256:" + encoded;
    }
    std::string hex;
    for (char c : text) {
        if (c != ':') hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return hex;
}

}  // namespace

HostKey MakeHostKey(const std::string& host, std::uint16_t port, const unsigned char* blob,
                    std::size_t length) {
    HostKey key;
    key.host = host;
    key.port = port;
    key.type = BlobType(blob, length);
    key.base64 = Base64(blob, length);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(blob, length, digest);
    std::string encoded = Base64(digest, sizeof digest);
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    key.fingerprint = "SHA256:" + encoded;
    return key;
}

void AddKnownHost(const std::string& knownHostsFile, const HostKey& key) {
    const std::string name =
        key.port == 22 ? key.host : "[" + key.host + "]:" + std::to_string(key.port);
    // Followed when it is a link: the user may share the file with ssh.
    AppendToFile(knownHostsFile, name + ' ' + key.type + ' ' + key.base64 + '\n');
}

namespace {

// One entry of a fingerprint list: the fingerprint and the host it is bound to ("" for every
// host).
struct PinEntry {
    std::string text;
    std::string fingerprint;
    std::string host;
};

std::vector<PinEntry> PinEntries(const std::string& list) {
    std::vector<PinEntry> entries;
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find_first_of(" \t;", start);
        std::string text = list.substr(start, end == std::string::npos ? end : end - start);
        if (!text.empty()) {
            // Neither hex pairs nor base64 hold "@": what follows it is the host.
            const std::size_t at = text.rfind('@');
            PinEntry entry{text, text.substr(0, at), ""};
            if (at != std::string::npos) entry.host = text.substr(at + 1);
            entries.push_back(std::move(entry));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return entries;
}

bool SameHost(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool FingerprintListed(const std::string& list, const std::string& host,
                       const std::string& fingerprint) {
    const std::string wanted = Comparable(fingerprint);
    const std::vector<PinEntry> entries = PinEntries(list);
    return std::any_of(entries.begin(), entries.end(), [&](const PinEntry& entry) {
        return (entry.host.empty() || SameHost(entry.host, host)) && !entry.fingerprint.empty() &&
               Comparable(entry.fingerprint) == wanted;
    });
}

bool HostPinned(const std::string& list, const std::string& host) {
    const std::vector<PinEntry> entries = PinEntries(list);
    return std::any_of(entries.begin(), entries.end(), [&](const PinEntry& entry) {
        return !entry.host.empty() && SameHost(entry.host, host);
    });
}

std::string PinFingerprint(const std::string& list, const std::string& host,
                           const std::string& fingerprint) {
    std::string pinned;
    for (const PinEntry& entry : PinEntries(list)) {
        // A certificate the host no longer shows is trusted no more.
        if (!entry.host.empty() && SameHost(entry.host, host)) continue;
        pinned += entry.text + ' ';
    }
    return pinned + fingerprint + '@' + host;
}

}  // namespace zentrel::platform
