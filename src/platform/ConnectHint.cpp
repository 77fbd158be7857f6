/*
 * Turns the result, replies and error detail of a failed connect into advice on which scheme to
 * use. The checks run from the most specific evidence to the least: a refusal that speaks of TLS,
 * then the signs peculiar to implicit TLS, then a host that never greeted. The first match gives
 * the text, and nullopt leaves the caller to describe the failure itself.
 */
#include "ConnectHint.h"

#include <algorithm>
#include <cctype>

#include "FtpText.h"

namespace zentrel::platform {

namespace {

using common::Protocol;

// Only the text is lowered, so the words must be given in lower case; one match is enough.
bool Mentions(std::string text, const std::initializer_list<const char*>& words) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

std::string Scheme(Protocol protocol, const std::string& host) {
    return common::HostNameWith(protocol, host);
}

}  // namespace

std::optional<std::string> ConnectHint(const ConnectAttempt& attempt) {
    const Protocol protocol = attempt.address.protocol;
    const std::string& host = attempt.address.host;
    const std::string where = host + ":" + std::to_string(attempt.port);
    const std::string explicitTls = Scheme(Protocol::FtpesExplicitTls, host);
    const std::string implicitTls = Scheme(Protocol::FtpsImplicitTls, host);
    // vsftpd: "530 Non-anonymous sessions must use encryption."; pyftpdlib and proftpd: "550
    // SSL/TLS required on the control channel."
    if (protocol == Protocol::Ftp && IsRefusal(attempt.lastReply) &&
        Mentions(attempt.lastReply, {"tls", "ssl", "encrypt"})) {
        // "530 Non-anonymous sessions must use encryption." gets here through "encrypt". This
        // check has to precede the one on greeted, because a host that refuses has already
        // replied.
        return attempt.lastReply + " - the host requires TLS: use " + explicitTls;
    }
    if (protocol == Protocol::FtpsImplicitTls) {
        // OpenSSL's words for a plain "220 ..." where a TLS record should be.
        if (attempt.result == CURLE_SSL_CONNECT_ERROR &&
            Mentions(attempt.detail, {"wrong version number", "packet length too long"})) {
            return where +
                   " answered in plain text, not TLS: a host that starts TLS on "
                   "request (AUTH TLS) needs " +
                   explicitTls;
        }
        // Only on port 990 does a failed connect hint at the wrong scheme; on another port it may
        // just be a wrong number or a host that is down.
        if (attempt.result == CURLE_COULDNT_CONNECT && attempt.port == 990) {
            return "Nothing answers on " + where +
                   " (the port of TLS from the first byte): a "
                   "host that starts TLS on port 21 needs " +
                   explicitTls;
        }
        // Implicit TLS ends here, so the advice below never suggests the scheme already in use.
        return std::nullopt;
    }
    // From here on only plain FTP and explicit TLS remain, and one reply line is proof enough that
    // the host speaks FTP.
    if (attempt.greeted || protocol == Protocol::Sftp) return std::nullopt;
    // Both sides may be waiting: the client for a 220, the host for the client's TLS hello.
    if (attempt.result == CURLE_OPERATION_TIMEDOUT) {
        return std::string(curl_easy_strerror(attempt.result)) + ": " + where +
               " sent no greeting: a host that expects TLS from the first byte "
               "(implicit TLS, usually port 990) needs " +
               implicitTls;
    }
    if (attempt.result == CURLE_RECV_ERROR || attempt.result == CURLE_WEIRD_SERVER_REPLY ||
        attempt.result == CURLE_GOT_NOTHING) {
        return where +
               " did not greet as an FTP server does (no 220 reply): check the host "
               "name, the port and the scheme (sftp:// for SSH, " +
               implicitTls + " for TLS from the first byte)";
    }
    return std::nullopt;
}

}  // namespace zentrel::platform
