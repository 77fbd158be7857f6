#pragma once

#include <cstddef>

namespace zentrel::platform {

/// Limits of the FTP component, so that a dead, stalled or hostile host cannot hang a run or
/// fill memory and disk. Defaults: connect and log in within 20 s; every reply of the host
/// within 30 s; the low-speed floor (FtpXCtl::SetLowSpeedFloor) counted over 30 s; one listing
/// line at most 64 KiB. The tests pass smaller values.
struct FtpLimits {
    /// TCP connect, greeting and login together.
    long connectSeconds = 20;
    /// Longest wait for any reply on the control connection.
    long responseSeconds = 30;
    /// The time over which a transfer must move the low-speed floor's bytes.
    long lowSpeedSeconds = 30;
    /// A listing line that grows beyond this without a line end ends the listing.
    std::size_t maxLineBytes = std::size_t{64} * 1024;
};

/// Limits of the HTTP component of the URL check.
/// Defaults: connect within 10 s, every address answered within 30 s (redirects, HEAD and GET
/// together; the waits that a host asks for come on top), at most 10 redirects, at most 2
/// requests to one host at once, a host that answers 429 or 503 asked again at most twice after
/// the wait it names (at most 10 s, 1 s when it names none), and at most 4 MiB of a body kept.
struct HttpLimits {
    long connectSeconds = 10;
    long totalSeconds = 30;
    long maxRedirects = 10;
    int perHost = 2;
    int maxRetries = 2;
    long maxRetryWaitSeconds = 10;
    long defaultRetryWaitSeconds = 1;
    /// The judgement reads the body for a short not-found text: a linked download beyond this
    /// size ends there and is judged on what arrived, instead of filling memory.
    std::size_t maxBodyBytes = std::size_t{4} * 1024 * 1024;
    /// For whole bodies: the time over which a transfer must move the low-speed floor's bytes.
    long lowSpeedSeconds = 30;
};

}  // namespace zentrel::platform
