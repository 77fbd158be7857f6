#pragma once

#include <libssh/libssh.h>

#include <cstdint>
#include <optional>
#include <string>

#include "HostTrust.h"

namespace zentrel::platform {

/// What the check of a host key came to: trusted when refusal is empty.
struct HostKeyVerdict {
    std::string refusal;
    /// The unknown key that was refused, for a front end to ask whether to trust it.
    std::optional<HostKey> unknownKey;
};

/// Checks the host key a connected session was offered against the program's known_hosts
/// file alone: a known key is trusted; an unknown one only when the user agreed to trust its
/// fingerprint (acceptHostKey), and it is then added to the file; a changed one never.
HostKeyVerdict CheckHostKey(ssh_session session, const FtpTrust& trust, const std::string& host,
                            std::uint16_t port);

}  // namespace zentrel::platform
