#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HostConnections.h"
#include "LocalFolder.h"
#include "PageReadAhead.h"
#include "RunContext.h"

namespace zentrel::scan {

/// GetDirectory and the listing-line handler: lists RunState.CurDir into DirectoryList,
/// FileList and FileSizes.
class DirectoryScan {
public:
    explicit DirectoryScan(RunContext& context);
    ~DirectoryScan();
    DirectoryScan(const DirectoryScan&) = delete;
    DirectoryScan& operator=(const DirectoryScan&) = delete;

    /// Lists CurDir, from the local folder or the FTP host; a failure plays the error cue,
    /// posts "Error " and its description and stops the run.
    void GetDirectory();
    /// One listing line of the FTP component, with its two-character line end.
    void DirItem(const std::string& item);

    /// Gives each remote link to a file whose target was listed (known by its path or the
    /// host's unique fact) the size of its target: a host's listing gives the link's own. Once
    /// every folder is listed.
    void SizeLinksAsTargets();

    /// Lists folders ahead of the scan until StopReadAhead: in local mode on JOBS threads (one
    /// job lists nothing ahead), in remote mode on the host's connections (when there are
    /// several; from then on every remote listing comes through them).
    void StartReadAhead(HostConnections* host);
    /// Stops listing ahead and drops what was listed.
    void StopReadAhead();
    /// True while another folder may be listed ahead.
    bool ReadAheadHasRoom() const { return m_readAhead && m_readAhead->HasRoom(); }
    /// Lists directory (a DirectoryList entry) ahead.
    void ReadAhead(const std::string& directory);

private:
    void ListLocal();
    void ListRemote();
    /// Lists CurDir on the host through the read-ahead; the names of its links that lead to
    /// folders.
    std::vector<std::string> ListAhead(const std::string& curDir,
                                       std::vector<std::string>& hiddenLinks);
    /// The names LIST shows as links in curDir, just listed on the run's own connection, where
    /// its listing hid them (HidesALink); otherwise none.
    std::vector<std::string> HiddenLinks(const std::string& curDir);
    /// Marks the entries of the listing in progress that names lists as links.
    void MarkLinks(const std::vector<std::string>& names);
    /// Adds the remote listing gathered so far, sorted as a local listing is.
    void AddPending();
    /// Adds subdirectories, then files, below prefix.
    void AddListing(const std::string& prefix, const platform::LocalListing& listing);
    /// True when a listed local name can stand in the program's paths below prefix; else
    /// posts why it is skipped.
    bool Representable(const std::string& prefix, const std::string& name);
    /// True when the folder at path was listed under another name first (or is a local one
    /// above the start folder), and passes over it with a detail message.
    bool ListedAlready(const std::string& path, const platform::LocalDirectory& directory);
    void AddDirectory(std::string path);
    /// Appends a file to FileList and FileSizes; IndexFiles indexes it.
    void AddFile(std::string path, std::int64_t size);
    /// Indexes the files of FileList from first on.
    void IndexFiles(std::size_t first);

    /// A symbolic link of a remote listing, and where its line says it points.
    struct HostLink {
        platform::LocalFile file;
        std::string target;
    };
    void SkippedFolderLink(const std::string& path);

    RunContext& m_context;
    /// The remote listing in progress, and its symbolic links, looked at once it has ended.
    platform::LocalListing m_pending;
    /// The identity the listing in progress gives its own folder (MLSD's "type=cdir").
    platform::FileIdentity m_pendingSelf;
    /// While the run's own connection lists: the listing's items, and those of a LIST that
    /// tells its links.
    std::optional<std::string> m_items;
    std::optional<std::string> m_plainItems;
    std::vector<HostLink> m_links;
    /// Remote links to files, for SizeLinksAsTargets.
    std::vector<std::string> m_fileLinks;
    LocalFolder m_localFolder;
    HostConnections* m_host = nullptr;
    std::unique_ptr<PageReadAhead> m_readAhead;
    /// Whether the connection of the last listing that failed ahead was lost with it.
    std::optional<bool> m_connectionLost;
};

}  // namespace zentrel::scan
