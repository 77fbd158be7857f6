#pragma once

#include <cstdint>
#include <string>

#include "RunContext.h"

namespace zentrel::scan {

/// GetDirectory and the listing-line handler: lists RunState.CurDir into DirectoryList,
/// FileList and FileSizes.
class DirectoryScan {
public:
    explicit DirectoryScan(RunContext& context);

    /// Lists CurDir, from the local folder or the FTP host; a failure plays the error cue,
    /// posts "Error " and its description and stops the run.
    void GetDirectory();
    /// One listing line of the FTP component, with its two-character line end.
    void DirItem(const std::string& item);

private:
    void ListLocal();
    void ListRemote();
    void AddDirectory(std::string path);
    void AddFile(const std::string& path, std::int64_t size);

    RunContext& m_context;
};

}  // namespace zentrel::scan
