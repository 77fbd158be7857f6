#pragma once

#include <cstddef>

namespace zentrel::platform {

/// Limits of the FTP component, so that a dead, stalled or hostile host cannot hang a run or
/// fill memory and disk. Defaults: connect and log in within 20 s; every reply of the host
/// within 30 s; a transfer that moves less than 1 byte per second for 30 s is cut off; one
/// listing line at most 64 KiB. The tests pass smaller values.
struct FtpLimits {
    /// TCP connect, greeting and login together.
    long connectSeconds = 20;
    /// Longest wait for any reply on the control connection.
    long responseSeconds = 30;
    /// A data transfer slower than lowSpeedBytes per second for lowSpeedSeconds is aborted.
    long lowSpeedBytes = 1;
    long lowSpeedSeconds = 30;
    /// A listing line that grows beyond this without a line end ends the listing.
    std::size_t maxLineBytes = 64 * 1024;
};

/// Limits of the HTTP component of the URL check.
/// Defaults: connect within 10 s, the whole answer of one address within 30 s, at most 10
/// redirects, 8 addresses at once, and at most 4 MiB of any answer's body kept.
struct HttpLimits {
    long connectSeconds = 10;
    long totalSeconds = 30;
    long maxRedirects = 10;
    int parallel = 8;
    /// The judgement reads the body for a short not-found text: a linked download beyond this
    /// size ends there and is judged on what arrived, instead of filling memory.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

}  // namespace zentrel::platform
