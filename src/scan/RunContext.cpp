#include "RunContext.h"

#include <algorithm>
#include <thread>

#include "RunMessages.h"

namespace zentrel::scan {

void ListIndexes::Reset(bool ignoreCase) {
    files = common::PathIndex(ignoreCase);
    filesExact = common::PathIndex(false);
    fetched = common::PathIndex(ignoreCase);
    fetchedExact = common::PathIndex(false);
    caseTwins.clear();
    unreadPages.clear();
    links.Clear();
}

bool RunContext::StopIfHostLost() {
    if (program.state.LocalMode || ftp.FtpConnected() == 1) return false;
    messages.MessageHandler(false,
                            "Lost the connection to " + program.profile.HOST_NAME + " - Aborting");
    SetStopped();
    return true;
}

std::size_t RunContext::Jobs() const {
    if (program.options.JOBS > 0) return static_cast<std::size_t>(program.options.JOBS);
    return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace zentrel::scan
