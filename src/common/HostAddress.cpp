/*
 * Takes apart host names that may carry a scheme or a port, and supplies the prefix and port that
 * go with a protocol. ParseHostName splits off the scheme, and HostNameWith puts one back through
 * SchemePrefix, which leaves plain FTP without a prefix. SplitHostPort separates the port but
 * keeps the scheme in the host part. WebOrigin handles http and https apart from these.
 */
#include "HostAddress.h"

#include "PathHelpers.h"

namespace zentrel::common {

namespace {

struct Scheme {
    const char* prefix;
    Protocol protocol;
};

// "ftp://" last: the others are not prefixes of it, but it is kept apart as the plain form.
constexpr Scheme kSchemes[] = {
    {"ftpes://", Protocol::FtpesExplicitTls},
    {"ftps://", Protocol::FtpsImplicitTls},
    {"sftp://", Protocol::Sftp},
    {"ftp://", Protocol::Ftp},
};

}  // namespace

std::optional<HostAndPort> SplitHostPort(const std::string& hostName) {
    const std::size_t scheme = hostName.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t colon = hostName.rfind(':');
    if (colon == std::string::npos || colon < start) return HostAndPort{hostName, {}};
    const std::string host = hostName.substr(start, colon - start);
    // An IPv6 address needs brackets to carry a port: "[::1]:21" is split, while "::1" has a
    // further colon before its last and is returned whole.
    const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
    if (!bracketed && host.find(':') != std::string::npos) return HostAndPort{hostName, {}};
    std::string port = hostName.substr(colon + 1);
    while (!port.empty() && port.back() == '/') port.pop_back();
    // The limit of five digits is checked before std::stoi runs, which could otherwise throw on a
    // long run of digits.
    const bool digits = !port.empty() && port.size() <= 5 &&
                        port.find_first_not_of("0123456789") == std::string::npos;
    if (host.empty() || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535) return {};
    return HostAndPort{hostName.substr(0, colon), static_cast<std::uint16_t>(std::stoi(port))};
}

std::optional<std::string> WebOrigin(const std::string& hostName) {
    const std::string upper = UpperCase(hostName);
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = UpperCase(scheme);
        if (upper.compare(0, prefix.size(), prefix) != 0) continue;
        std::string host = hostName.substr(prefix.size());
        while (!host.empty() && host.back() == '/') host.pop_back();
        if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) return {};
        return scheme + host;
    }
    return {};
}

HostAddress ParseHostName(const std::string& hostName) {
    HostAddress address;
    // Without a known prefix the protocol keeps its default and the host stays as typed, apart
    // from trailing slashes.
    address.host = hostName;
    const std::string upper = UpperCase(hostName);
    for (const Scheme& scheme : kSchemes) {
        const std::string prefix = UpperCase(scheme.prefix);
        if (upper.compare(0, prefix.size(), prefix) != 0) continue;
        address.protocol = scheme.protocol;
        address.host = hostName.substr(prefix.size());
        break;
    }
    // "sftp://host/" as pasted from a browser or a client.
    while (!address.host.empty() && address.host.back() == '/') address.host.pop_back();
    return address;
}

const char* SchemePrefix(Protocol protocol) {
    switch (protocol) {
        case Protocol::FtpesExplicitTls:
            return "ftpes://";
        case Protocol::FtpsImplicitTls:
            return "ftps://";
        case Protocol::Sftp:
            return "sftp://";
        case Protocol::Ftp:
            break;
    }
    return "";
}

std::string HostNameWith(Protocol protocol, const std::string& host) {
    return SchemePrefix(protocol) + host;
}

std::uint16_t DefaultPort(Protocol protocol) {
    switch (protocol) {
        case Protocol::FtpsImplicitTls:
            return 990;
        case Protocol::Sftp:
            return 22;
        case Protocol::Ftp:
        case Protocol::FtpesExplicitTls:
            break;
    }
    return 21;
}

std::uint16_t EffectivePort(Protocol protocol, std::int16_t profilePort) {
    // The profile's port is signed, so ports above 32767 arrive as negative numbers and the cast
    // recovers them: -15536 becomes 65536 - 15536 = 50000.
    const auto port = static_cast<std::uint16_t>(profilePort);
    // 21 counts as not set, like 0: with Sftp it becomes 22 and with FtpsImplicitTls 990, so port
    // 21 itself cannot be chosen for those two.
    return port == 21 || port == 0 ? DefaultPort(protocol) : port;
}

}  // namespace zentrel::common
