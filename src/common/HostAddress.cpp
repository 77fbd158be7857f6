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

HostAddress ParseHostName(const std::string& hostName) {
    HostAddress address;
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
    const auto port = static_cast<std::uint16_t>(profilePort);
    return port == 21 || port == 0 ? DefaultPort(protocol) : port;
}

}  // namespace zentrel::common
