#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FolderReadAhead.h"
#include "LocalFolder.h"
#include "RunContext.h"

namespace zentrel::scan {

/// GetDirectory and the listing-line handler: lists RunState.CurDir into DirectoryList,
/// FileList and FileSizes.
class DirectoryScan {
public:
    explicit DirectoryScan(RunContext& context);
    ~DirectoryScan();

    /// Lists CurDir, from the local folder or the FTP host; a failure plays the error cue,
    /// posts "Error " and its description and stops the run.
    void GetDirectory();
    /// From now on lists the local folders for which listed is true ahead, on JOBS threads,
    /// from the folders of DirectoryList on (one job lists nothing ahead).
    void StartListingAhead(std::function<bool(const std::string&)> listed);
    /// Stops listing ahead and drops what was listed.
    void StopListingAhead();
    /// One listing line of the FTP component, with its two-character line end.
    void DirItem(const std::string& item);

private:
    void ListLocal();
    void ListRemote();
    /// Adds the remote listing gathered so far, sorted as a local listing is.
    void AddPending();
    /// Adds subdirectories, then files, below prefix.
    void AddListing(const std::string& prefix, const platform::LocalListing& listing);
    /// True when a listed local name can stand in the program's paths below prefix; else
    /// posts why it is skipped.
    bool Representable(const std::string& prefix, const std::string& name);
    void AddDirectory(std::string path);
    void AddFile(const std::string& path, std::int64_t size);

    RunContext& m_context;
    /// The remote listing in progress, and its symbolic links, looked at once it has ended.
    platform::LocalListing m_pending;
    std::vector<platform::LocalFile> m_links;
    LocalFolder m_localFolder;
    std::unique_ptr<FolderReadAhead> m_readAhead;
    std::function<bool(const std::string&)> m_listedAhead;
};

}  // namespace zentrel::scan
