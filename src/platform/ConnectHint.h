#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/HostAddress.h"

namespace zentrel::platform {

/// What a failed FTP or FTPS connect looked like.
struct ConnectAttempt {
    common::HostAddress address;
    std::uint16_t port = 21;
    CURLcode result = CURLE_OK;
    /// curl's detail of the failure.
    std::string detail;
    /// The host's last final reply, empty when it gave none.
    std::string lastReply;
    /// True when the host sent at least one FTP reply line.
    bool greeted = false;
};

/// The failure's description with the way out where the scheme does not suit the host: plain
/// FTP to a host that requires TLS, ftps:// to a host that starts TLS on request, ftpes:// to a
/// host that expects TLS from the first byte, a host that does not greet as an FTP server.
/// nullopt when none of these fits.
std::optional<std::string> ConnectHint(const ConnectAttempt& attempt);

}  // namespace zentrel::platform
