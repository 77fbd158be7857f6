#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/FolderListing.h"
#include "refs/PageEvent.h"
#include "refs/PageReader.h"
#include "refs/PrefiledValues.h"
#include "refs/ScriptNames.h"

namespace zentrel::refs {
class Prefiler;
}

namespace zentrel::scan {

class HostConnections;
struct RunContext;

/// What a worker brought for one page or folder: a page's bytes and, for an HTML page, the
/// references that the page reader found in them, or a folder's listing; or the failure that
/// the run's thread handles as if it had fetched it itself. Held in one place, as the events
/// point into the bytes.
struct FetchedPage {
    std::string bytes;
    refs::PageEvents events;
    bool eventsRead = false;
    /// How the values of the events are filed, when a prefiler decided it.
    refs::PrefiledValues prefiled;
    /// For a script: what it names, when a worker read it.
    refs::ScriptFindings script;
    bool scriptRead = false;
    std::exception_ptr failure;
    /// From a host: the dialogue of the request, and whether the connection was lost with it.
    std::vector<std::string> dialogue;
    bool connectionLost = false;
    /// For a host file: the size its listing gave (-1: unknown), and why each try that was
    /// repeated failed.
    std::int64_t listedSize = -1;
    std::vector<std::string> retries;
    /// From a host listing (bytes hold its lines): the names of its links that lead to folders.
    std::vector<std::string> folderLinks;
    /// The names LIST shows as links where the host's MLSD did not mark them (HidesALink).
    std::vector<std::string> hiddenLinks;
    /// From a local folder: its listing.
    platform::LocalListing listing;

    /// Readies the page for the next fetch: every field empty but bytes, whose room (and
    /// stale contents) a fetcher reuses.
    void Reuse();
};

/// Fetches pages or folders for one worker of the read-ahead; each worker owns one and uses it
/// alone (a local reader or folder lister, or an FTP connection of its own).
class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    /// Fills page, as FetchedPage::Reuse left it, with the file or folder known as name;
    /// throws when it cannot be had.
    virtual void FetchPage(const std::string& name, FetchedPage& page) = 0;
};

/// Fetches pages that the crawl will reach, or folders that the directory scan will list, on
/// worker threads, ahead of the run. Only the run's thread calls it: it schedules them in the
/// run's order, as long as there is room, and takes them back in the same order, so whatever
/// it decides still happens in the order of a serial run.
class PageReadAhead {
public:
    using FetcherFactory = std::function<std::unique_ptr<PageFetcher>()>;

    /// What the workers mostly do: wait on a host, or read and scan local pages and folders.
    enum class Load { Waiting, Computing };

    /// workers threads, each with a fetcher from makeFetcher (made on that thread); at most
    /// window pages are held or in flight at once. With a reader, HTML pages are read for
    /// their references on the worker too, and with a prefiler how their values are
    /// filed is decided there (both must outlive the read-ahead). Computing workers are woken only
    /// for a backlog, as the ones awake take the next jobs.
    PageReadAhead(std::size_t workers, std::size_t window, const FetcherFactory& makeFetcher,
                  const refs::PageReader* reader = nullptr, Load load = Load::Waiting,
                  const refs::Prefiler* prefiler = nullptr);
    ~PageReadAhead();
    PageReadAhead(const PageReadAhead&) = delete;
    PageReadAhead& operator=(const PageReadAhead&) = delete;

    /// The read-ahead of a run, or nothing when the run fetches alone: in local mode on JOBS
    /// workers with fetchers from local, in remote mode on the connections of host (when there
    /// are several).
    static std::unique_ptr<PageReadAhead> ForRun(const RunContext& context, HostConnections* host,
                                                 const FetcherFactory& local,
                                                 const refs::PageReader* reader = nullptr,
                                                 const refs::Prefiler* prefiler = nullptr);

    /// True while another page may be scheduled.
    bool HasRoom() const { return m_order.size() < m_window; }
    /// Asks for the page known to the crawl as key, fetched under name; an HTML page is also
    /// read for its references, a script with scriptParts for what it names. listedSize: the
    /// size a host listing gave the file (-1: none).
    void Schedule(const std::string& key, const std::string& name, bool html,
                  const refs::NameParts* scriptParts = nullptr, std::int64_t listedSize = -1);
    /// The page scheduled as key, once fetched (waits for it); pages scheduled before it are
    /// dropped, the crawl having passed them. Nothing when key was not scheduled.
    std::unique_ptr<FetchedPage> Take(const std::string& key);
    /// The page key, fetched now under name ahead of every other when it was not scheduled
    /// (for callers that leave every fetch to the workers).
    std::unique_ptr<FetchedPage> Fetch(const std::string& key, const std::string& name,
                                       std::int64_t listedSize = -1);
    /// Gives back a page taken and done with, so a worker fetches into its room.
    void Recycle(std::unique_ptr<FetchedPage> page);

private:
    struct Job {
        std::string key;
        std::string name;
        bool html = false;
        const refs::NameParts* scriptParts = nullptr;
        std::int64_t listedSize = -1;
        std::unique_ptr<FetchedPage> page;
        bool done = false;
        bool dropped = false;
    };

    void Work(const FetcherFactory& makeFetcher);
    /// True when the jobs waiting call for one more worker (under m_mutex).
    bool BacklogWithoutWorker() const;

    const std::size_t m_window;
    const refs::PageReader* const m_reader;
    const refs::Prefiler* const m_prefiler;
    const std::size_t m_workerCount;
    const Load m_load;
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_jobDone;
    /// Scheduled jobs in crawl order, and the ones no worker has started yet.
    std::deque<std::shared_ptr<Job>> m_order;
    std::deque<std::shared_ptr<Job>> m_waiting;
    std::unordered_map<std::string, std::shared_ptr<Job>> m_byKey;
    /// Pages given back, at most a window's worth.
    std::vector<std::unique_ptr<FetchedPage>> m_spare;
    bool m_closing = false;
    /// Workers waiting for a job.
    std::size_t m_idle = 0;
    std::vector<std::thread> m_workers;
};

}  // namespace zentrel::scan
