/*
 * Lists folders on worker threads and hands the listings back in the order they were scheduled.
 * Schedule queues a job, a worker starts the first one not yet started, and Take waits for the
 * front job and removes it, which opens the window for the next. One mutex guards the queue, the
 * started count and the done and closing flags.
 */
#include "FolderReadAhead.h"

#include "LocalFolder.h"

namespace zentrel::scan {

FolderReadAhead::FolderReadAhead(std::size_t workers, std::size_t window) : m_window(window) {
    m_workers.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) m_workers.emplace_back([this] { Work(); });
}

FolderReadAhead::~FolderReadAhead() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_workAvailable.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

void FolderReadAhead::Schedule(const std::string& folder) {
    auto job = std::make_shared<Job>();
    job->folder = folder;
    {
        std::lock_guard lock(m_mutex);
        m_order.push_back(std::move(job));
    }
    m_workAvailable.notify_one();
}

std::optional<platform::LocalListing> FolderReadAhead::Take(const std::string& folder) {
    std::unique_lock lock(m_mutex);
    // Only the front can match, so a folder scheduled but not taken holds back those behind it.
    if (m_order.empty() || m_order.front()->folder != folder) return std::nullopt;
    const std::shared_ptr<Job> job = m_order.front();
    m_jobDone.wait(lock, [&] { return job->done; });
    m_order.pop_front();
    // A done job was a started one: with 3 started, popping it leaves 2.
    --m_started;
    lock.unlock();
    m_workAvailable.notify_one();
    if (job->failure) std::rethrow_exception(job->failure);
    return std::move(job->listing);
}

void FolderReadAhead::Work() {
    // Each worker keeps the folder above its last one open, as the serial scan does.
    LocalFolder lister;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_workAvailable.wait(lock, [&] {
                return m_closing || (m_started < m_order.size() && m_started < m_window);
            });
            if (m_closing) return;
            job = m_order[m_started++];
        }
        try {
            // Written without the lock, because Take reads listing and failure only after it has
            // seen done.
            job->listing = lister.List(job->folder);
        } catch (...) {
            job->failure = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            job->done = true;
        }
        m_jobDone.notify_all();
    }
}

}  // namespace zentrel::scan
