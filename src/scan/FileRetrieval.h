#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "HostConnections.h"
#include "PageReadAhead.h"
#include "RunContext.h"
#include "platform/RunServices.h"

namespace zentrel::scan {

/// RetrieveFile: brings the file named by RunState.CurTarget into memory, at most once per run
/// and only when the directory scan found it. Pages that the crawl will reach may be read ahead
/// on worker threads or host connections.
class FileRetrieval {
public:
    explicit FileRetrieval(RunContext& context);
    ~FileRetrieval();
    FileRetrieval(const FileRetrieval&) = delete;
    FileRetrieval& operator=(const FileRetrieval&) = delete;

    /// A remote file is Unreadable only when the host refused it (550) or it is too large; a
    /// transient failure is tried again, and any other failure stops the run.
    platform::Retrieval RetrieveFile(bool isStartFile);
    /// The bytes of the file that RetrieveFile last answered Fetched for; taken once.
    std::string TakePage();
    /// That file, with the references found in it when a worker has read them; taken once.
    std::unique_ptr<FetchedPage> TakeFetchedPage();
    /// Gives back a page taken and done with, so that a page to come is read into its room.
    void Recycle(std::unique_ptr<FetchedPage> page);

    /// Reads pages ahead for the rest of the run, HTML pages with reader, their values decided
    /// by prefiler when given: in local mode on JOBS threads (one job reads nothing ahead), in
    /// remote mode on the host's connections (when there are several; from then on every
    /// remote page comes through them).
    void StartReadAhead(const refs::PageReader& reader, HostConnections* host,
                        const refs::Prefiler* prefiler = nullptr);
    /// Stops reading ahead and drops what was read, and the room kept for pages.
    void StopReadAhead();
    /// True while target may be scheduled: reading ahead and room for another page.
    bool ReadAheadHasRoom() const { return m_readAhead && m_readAhead->HasRoom(); }
    /// Reads target ahead (an HTML page when html, a script with scriptParts) when
    /// RetrieveFile would fetch it now.
    void ReadAhead(const std::string& target, bool html,
                   const refs::NameParts* scriptParts = nullptr);

private:
    /// The name to fetch CurTarget under: the listed name of a case variant (IGNORECASE 1).
    std::string ListedName(const std::string& target, long index) const;
    /// True when target was fetched before in this run.
    bool AlreadyFetched(const std::string& target) const;
    void RecordFetched(const std::string& target);
    /// The size that the listing gave FileList(index).
    std::int64_t ListedSize(long index) const;
    /// Reads a local page (slash form), from the read-ahead when it has it; a failure stops
    /// the run.
    platform::Retrieval ReadLocalPage(const std::string& target, const std::string& source);
    /// False when the listed page at index (read as source) is a link out of the site, which
    /// is reported and not read; a page outside reached through a folder link is read, with a
    /// detail message.
    bool OnReadableGround(const std::string& target, const std::string& source, long index);
    /// Fetches a remote page of listedSize bytes (-1: unknown), through the read-ahead when
    /// there is one, into m_page.
    platform::Retrieval FetchHostPage(const std::string& target, const std::string& source,
                                      std::int64_t listedSize);
    /// What a failed fetch of target means for it and for the run, posted.
    platform::Retrieval HostFailure(const std::string& target, const FetchedPage& page);

    RunContext& m_context;
    HostConnections* m_host = nullptr;
    /// The file that RetrieveFile last answered 0 for, until it is taken.
    std::unique_ptr<FetchedPage> m_page;
    std::unique_ptr<PageReadAhead> m_readAhead;
    /// A page given back, to read the next local page into when nothing reads ahead.
    std::unique_ptr<FetchedPage> m_spare;
};

}  // namespace zentrel::scan
