#pragma once

#include <string>

#include "RunContext.h"

namespace zentrel::scan {

/// RetrieveFile and CopyLocalFile: bring the file named by RunState.CurTarget into the work
/// file, at most once per run and only when the directory scan found it.
class FileRetrieval {
public:
    explicit FileRetrieval(RunContext& context);

    /// 0 fetched (or the run was stopped), 1 not obtained, 2 skipped (fetched before).
    int RetrieveFile(bool isStartFile);
    /// Copies a local file (paths in backslash form): 0 copied, 1 failed (the run stops).
    int CopyLocalFile(const std::string& source, const std::string& target);

private:
    /// The name to fetch CurTarget under: the listed name of a case variant (IGNORECASE 1).
    std::string ListedName(const std::string& target, long index) const;
    /// True when CurTarget was fetched before in this run.
    bool AlreadyFetched(const std::string& target) const;
    void RecordFetched(const std::string& target);

    RunContext& m_context;
};

}  // namespace zentrel::scan
