#pragma once

#include <atomic>
#include <string>

#include "PageReadAhead.h"
#include "platform/FtpClient.h"

namespace zentrel::scan {

/// Tries of one host file before a transient failure ends the run.
inline constexpr int kHostFileTries = 4;

/// Brings the host file name in whole over connection into page.bytes. A transient refusal, a
/// data connection that failed or fewer bytes than page.listedSize (when known) is tried again
/// after a short, growing pause, up to kHostFileTries in all; a failure that closed the
/// connection has it logged in again first. Never raises: the last failure goes to
/// page.failure, page.connectionLost tells whether the connection is gone, and page.retries
/// holds the reason of each try that was repeated. stop ends the pauses.
void FetchHostFile(platform::FtpXCtl& connection, const std::string& name,
                   const std::atomic<bool>& stop, FetchedPage& page);

}  // namespace zentrel::scan
