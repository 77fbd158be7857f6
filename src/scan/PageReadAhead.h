#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zentrel::scan {

/// Fetches pages for one worker of the read-ahead; each worker owns one and uses it alone (a
/// local reader, or an FTP connection of its own).
class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    /// The bytes of the file that the crawl knows as name; throws when it cannot be had.
    virtual std::string Fetch(const std::string& name) = 0;
};

/// What a worker brought for one page: its bytes, or the failure that the run's thread
/// handles as if it had fetched the page itself.
struct FetchedPage {
    std::string bytes;
    std::exception_ptr failure;
};

/// Fetches pages that the crawl will reach, on worker threads, ahead of the crawl position.
/// Only the run's thread calls it: it schedules pages in crawl order and takes them back in
/// the same order, so whatever it decides still happens in the order of a serial run.
class PageReadAhead {
public:
    using FetcherFactory = std::function<std::unique_ptr<PageFetcher>()>;

    /// workers threads, each with a fetcher from makeFetcher (made on that thread); at most
    /// window pages are held or in flight at once.
    PageReadAhead(std::size_t workers, std::size_t window, FetcherFactory makeFetcher);
    ~PageReadAhead();
    PageReadAhead(const PageReadAhead&) = delete;
    PageReadAhead& operator=(const PageReadAhead&) = delete;

    /// True while another page may be scheduled.
    bool HasRoom() const { return m_order.size() < m_window; }
    /// Asks for the page known to the crawl as key, fetched under name.
    void Schedule(const std::string& key, const std::string& name);
    /// The page scheduled as key, once fetched (waits for it); pages scheduled before it are
    /// dropped, the crawl having passed them. Nothing when key was not scheduled.
    std::optional<FetchedPage> Take(const std::string& key);

private:
    struct Job {
        std::string key;
        std::string name;
        FetchedPage page;
        bool done = false;
        bool dropped = false;
    };

    void Work(const FetcherFactory& makeFetcher);

    const std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_jobDone;
    /// Scheduled jobs in crawl order, and the ones no worker has started yet.
    std::deque<std::shared_ptr<Job>> m_order;
    std::deque<std::shared_ptr<Job>> m_waiting;
    std::unordered_map<std::string, std::shared_ptr<Job>> m_byKey;
    bool m_closing = false;
    std::vector<std::thread> m_workers;
};

}  // namespace zentrel::scan
