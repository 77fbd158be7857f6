/*
 * Builds curl URLs for host paths and classifies single lines of FTP replies and long listings.
 * FtpUrl combines the scheme from UrlScheme with the path from EncodePath and lets curl's URL
 * functions assemble them; the first step that curl rejects becomes a CurlFailure. The line tests
 * keep no state between calls, so each judges its line alone.
 */
#include "FtpText.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

#include "CurlSupport.h"

namespace zentrel::platform {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The URL's own leading slash comes first, then an absolute path's slash as "%2F": "/www/a b"
// becomes "/%2Fwww/a%20b", while the relative "www/a" becomes "/www/a".
std::string EncodePath(const std::string& hostPath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded = "/";
    std::size_t i = 0;
    if (!hostPath.empty() && hostPath[0] == '/') {
        encoded += "%2F";
        i = 1;
    }
    for (; i < hostPath.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up give a kHex index of 0 to 15 and not a negative
        // one.
        const auto c = static_cast<unsigned char>(hostPath[i]);
        if (c == '/' || IsUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool HasLineBreak(const std::string& text) {
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

const char* UrlScheme(common::Protocol protocol) {
    switch (protocol) {
        case common::Protocol::FtpsImplicitTls:
            return "ftps";
        case common::Protocol::Sftp:
            return "sftp";
        case common::Protocol::Ftp:
        // Explicit TLS begins as a plain FTP connection; to curl, "ftps" means TLS from the start.
        case common::Protocol::FtpesExplicitTls:
            break;
    }
    return "ftp";
}

std::string FtpUrl(common::Protocol protocol, const std::string& host, std::uint16_t port,
                   const std::string& hostPath) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // A colon marks an IPv6 address, which a URL needs in brackets: "::1" becomes "[::1]".
    const bool bareIpv6 = host.find(':') != std::string::npos && host.front() != '[';
    const std::string hostPart = bareIpv6 ? "[" + host + "]" : host;
    CURLUcode result = curl_url_set(url.get(), CURLUPART_SCHEME, UrlScheme(protocol), 0);
    if (result == CURLUE_OK) result = curl_url_set(url.get(), CURLUPART_HOST, hostPart.c_str(), 0);
    // Port 0 is left out, so the scheme's default applies.
    if (result == CURLUE_OK && port != 0)
        result = curl_url_set(url.get(), CURLUPART_PORT, std::to_string(port).c_str(), 0);
    if (result == CURLUE_OK)
        result = curl_url_set(url.get(), CURLUPART_PATH, EncodePath(hostPath).c_str(), 0);
    char* text = nullptr;
    if (result == CURLUE_OK) result = curl_url_get(url.get(), CURLUPART_URL, &text, 0);
    if (result != CURLUE_OK) throw CurlFailure(CURLE_URL_MALFORMAT, curl_url_strerror(result));
    std::string built = text;
    curl_free(text);
    return built;
}

bool IsFinalReply(const std::string& line) {
    return line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
           line[3] == ' ';
}

bool IsRefusal(const std::string& line) {
    // The fourth character is not checked, so a "550-" continuation line counts too.
    return line.size() >= 3 && (line[0] == '4' || line[0] == '5') && IsDigit(line[1]) &&
           IsDigit(line[2]);
}

bool ListsFileItself(const std::string& line, const std::string& name) {
    if (line.empty() || (line[0] != '-' && line[0] != 'l') || name.empty()) return false;
    // The blank before the name keeps "a.txt" from matching "ba.txt"; a link's name is followed by
    // " -> " and its target.
    const std::string named = " " + name;
    return line.ends_with(named) || line.find(named + " -> ") != std::string::npos;
}

bool OffersTls(const std::string& featLine) {
    std::string upper;
    for (char c : featLine) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t start = upper.find_first_not_of(' ');
    // The npos test must come first, as compare throws for a start past the end.
    return start != std::string::npos && upper.compare(start, 4, "AUTH") == 0 &&
           upper.find("TLS", start + 4) != std::string::npos;
}

bool OffersMlsd(const std::string& featLine) {
    std::size_t start = 0;
    while (start < featLine.size() && featLine[start] == ' ') ++start;
    if (featLine.compare(start, 4, "MLST") != 0 && featLine.compare(start, 4, "mlst") != 0)
        return false;
    // The name must end there or be followed by a blank: " MLST size*;" passes, "MLSTX" does not.
    return featLine.size() == start + 4 || featLine[start + 4] == ' ';
}

}  // namespace zentrel::platform
