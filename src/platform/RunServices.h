#pragma once

#include <string>

#include "MessageSink.h"

namespace zentrel::platform {

/// What reference extraction needs of the running scan: messages, the list-maximum report
/// and fetching the file named by RunState.CurTarget.
class RunServices : public MessageSink {
public:
    /// Posts "Exceeded List Maximum (" name ") - List Truncated".
    virtual void ReportListMaximum(const std::string& name) = 0;
    /// Fetches CurTarget into the work file: 0 fetched (or stopped), 1 not obtained, 2 skipped.
    virtual int RetrieveFile(bool isStartFile) = 0;
    /// The bytes of the file that RetrieveFile last answered 0 for; taken once.
    virtual std::string TakePage() = 0;
};

}  // namespace zentrel::platform
