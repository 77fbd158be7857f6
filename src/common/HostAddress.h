#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentrel::common {

/// How the program reaches the host. The protocol is written as a scheme prefix of HOST_NAME,
/// as the common FTP clients write it: ftpes://host, ftps://host, sftp://host, host (ftp://).
enum class Protocol { Ftp, FtpesExplicitTls, FtpsImplicitTls, Sftp };

/// HOST_NAME taken apart: the protocol and the bare host name (no scheme, no "/" after it).
struct HostAddress {
    Protocol protocol = Protocol::Ftp;
    std::string host;
};

/// A HOST_NAME with a port written after the host ("host:2121", "ftps://[::1]:990"): the
/// host name without it, and the port.
struct HostAndPort {
    std::string hostName;
    std::optional<std::uint16_t> port;
};
/// Takes a port written after the host apart (no port for a name without one, a bare IPv6
/// address included; a scheme in front stays with the host); nullopt when what follows the
/// colon is not a port from 1 to 65535.
std::optional<HostAndPort> SplitHostPort(const std::string& hostName);

/// Web mode's HOST_NAME, http://HOST[:PORT] or https://HOST[:PORT]: the site's origin with the
/// scheme in lower case and no "/" after it; nullopt for any other HOST_NAME.
std::optional<std::string> WebOrigin(const std::string& hostName);

/// Reads the scheme prefix of a HOST_NAME (case-blind); a name without one is plain FTP.
HostAddress ParseHostName(const std::string& hostName);
/// HOST_NAME for a protocol and a bare host name: the host with its scheme prefix
/// (none for plain FTP).
std::string HostNameWith(Protocol protocol, const std::string& host);
/// The scheme prefix of a protocol ("ftpes://"), empty for plain FTP.
const char* SchemePrefix(Protocol protocol);
/// The protocol's well-known port: 21, 990 or 22.
std::uint16_t DefaultPort(Protocol protocol);
/// The port to connect to: the protocol's own port when the profile holds the default 21 (or
/// 0), else the profile's port read as 0 to 65535.
std::uint16_t EffectivePort(Protocol protocol, std::int16_t profilePort);

}  // namespace zentrel::common
