#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FolderListing.h"

namespace zentrel::scan {

/// Lists local folders that the directory scan will reach, on worker threads, ahead of it.
/// Only the run's thread calls it: it schedules folders in the order the scan lists them and
/// takes the listings back in that order, so the lists and messages are those of a serial run.
class FolderReadAhead {
public:
    /// workers threads; at most window folders are listed ahead of the scan at once.
    FolderReadAhead(std::size_t workers, std::size_t window);
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    /// Asks for the listing of folder (slash form, ending with "/").
    void Schedule(const std::string& folder);
    /// The listing of folder when it is the next one scheduled (waits for it; rethrows its
    /// failure); else nothing, and the caller lists it itself.
    std::optional<platform::LocalListing> Take(const std::string& folder);

private:
    struct Job {
        std::string folder;
        platform::LocalListing listing;
        std::exception_ptr failure;
        bool done = false;
    };

    void Work();

    const std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_jobDone;
    /// Scheduled folders not yet taken, in order; the first m_started of them are started.
    std::deque<std::shared_ptr<Job>> m_order;
    std::size_t m_started = 0;
    bool m_closing = false;
    std::vector<std::thread> m_workers;
};

}  // namespace zentrel::scan
