#pragma once

#include <string>

#include "MessageSink.h"

namespace zentrel::platform {

/// What RetrieveFile did with the file named by RunState.CurTarget.
enum class Retrieval {
    /// The file was read whole and waits for TakePage.
    Fetched,
    /// The file cannot be had for a reason of its own (not listed, refused by the host, too
    /// large): an invalid reference.
    Unreadable,
    /// The file was fetched before in this run.
    Skipped,
    /// The run has stopped (Stop, or a host failure that ends it): nothing is known of the file.
    Stopped,
};

/// What reference extraction needs of the running scan: messages, the list-maximum report
/// and fetching the file named by RunState.CurTarget.
class RunServices : public MessageSink {
public:
    /// Posts "Exceeded List Maximum (" name ") - List Truncated".
    virtual void ReportListMaximum(const std::string& name) = 0;
    /// Fetches CurTarget into memory.
    virtual Retrieval RetrieveFile(bool isStartFile) = 0;
    /// The bytes of the file that RetrieveFile last answered Fetched for; taken once.
    virtual std::string TakePage() = 0;
};

}  // namespace zentrel::platform
