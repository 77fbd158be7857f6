/*
 * Rebuilds a run's lookup indexes from the program's current lists, turns a lost host session into
 * a stop of the whole run, and settles how many threads read ahead.
 */
#include "RunContext.h"

#include <algorithm>
#include <thread>

#include "RunMessages.h"

namespace zentrel::scan {

void ListIndexes::Reset(const common::Program& program, bool ignoreCase) {
    files = common::PathIndex(program.FileList, ignoreCase);
    // The exact indexes ignore the ignoreCase argument, so names differing only in case stay apart
    // here even when the files index merges them.
    filesExact = common::PathIndex(program.FileList, false);
    fetched = common::PathIndex(program.GetFileList, ignoreCase);
    fetchedExact = common::PathIndex(program.GetFileList, false);
    caseTwins.clear();
    unreadPages.Clear();
    scriptNamed.clear();
    links.Clear();
    notRead.clear();
    hostListings.Clear();
    hostNames.Clear();
}

bool RunContext::StopIfHostLost(std::optional<bool> connectionLost) {
    if (program.state.LocalMode) return false;
    // The run's own connection may be a worker's while another one's request failed.
    const bool lost = connectionLost ? *connectionLost : ftp.FtpConnected() != 1;
    if (!lost) return false;
    messages.MessageHandler(false,
                            "Lost the connection to " + program.profile.HOST_NAME + " - Aborting");
    // Set before the abort flag, so whoever sees the stop made here can already tell its cause.
    hostLost = true;
    SetStopped();
    return true;
}

std::size_t RunContext::Jobs() const {
    if (program.options.JOBS > 0) return static_cast<std::size_t>(program.options.JOBS);
    // hardware_concurrency may return 0 when the core count is unknown; the result is then 1, for
    // which PageReadAhead::ForRun starts no workers in local mode.
    return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace zentrel::scan
