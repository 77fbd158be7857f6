#include "PageReadAhead.h"

#include <utility>

#include "HostConnections.h"
#include "RunContext.h"
#include "refs/Prefiler.h"

namespace zentrel::scan {

namespace {

/// Pages or listings held or in flight per worker: enough to keep every worker busy while the
/// run's thread handles the one it took.
constexpr std::size_t kWindowPerWorker = 4;

/// Jobs waiting for each busy worker before a busy worker wakes another.
constexpr std::size_t kBacklog = 2;

}  // namespace

void FetchedPage::Reuse() {
    events.Clear();
    eventsRead = false;
    prefiled.Clear();
    script.Clear();
    scriptRead = false;
    failure = nullptr;
    dialogue.clear();
    connectionLost = false;
    listedSize = -1;
    retries.clear();
    folderLinks.clear();
    hiddenLinks.clear();
    listing = {};
}

PageReadAhead::PageReadAhead(std::size_t workers, std::size_t window,
                             const FetcherFactory& makeFetcher, const refs::PageReader* reader,
                             Load load, const refs::Prefiler* prefiler)
    : m_window(window),
      m_reader(reader),
      m_prefiler(prefiler),
      m_workerCount(workers),
      m_load(load) {
    m_workers.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        m_workers.emplace_back([this, makeFetcher] { Work(makeFetcher); });
    }
}

std::unique_ptr<PageReadAhead> PageReadAhead::ForRun(const RunContext& context,
                                                     HostConnections* host,
                                                     const FetcherFactory& local,
                                                     const refs::PageReader* reader,
                                                     const refs::Prefiler* prefiler) {
    if (!context.program.state.LocalMode) {
        if (host == nullptr || host->Count() < 2) return nullptr;
        return std::make_unique<PageReadAhead>(host->Count(), host->Count() * kWindowPerWorker,
                                               host->Fetchers(), reader, Load::Waiting, prefiler);
    }
    const std::size_t jobs = context.Jobs();
    if (jobs < 2) return nullptr;
    return std::make_unique<PageReadAhead>(jobs, jobs * kWindowPerWorker, local, reader,
                                           Load::Computing, prefiler);
}

PageReadAhead::~PageReadAhead() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker cannot miss it between testing the condition and
        // going to sleep. Jobs still waiting are abandoned, but the joins wait for fetches in
        // progress.
        m_closing = true;
    }
    m_workAvailable.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

void PageReadAhead::Schedule(const std::string& key, const std::string& name, bool html,
                             const refs::NameParts* scriptParts, std::int64_t listedSize) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        // Most pages that the crawl will reach are linked many times: each is one job.
        auto [place, added] = m_byKey.try_emplace(key);
        if (!added) return;
        auto job = std::make_shared<Job>();
        job->key = key;
        job->name = name;
        job->html = html;
        job->scriptParts = scriptParts;
        job->listedSize = listedSize;
        place->second = job;
        m_order.push_back(job);
        m_waiting.push_back(std::move(job));
        wake = BacklogWithoutWorker();
    }
    if (wake) m_workAvailable.notify_one();
}

std::unique_ptr<FetchedPage> PageReadAhead::Take(const std::string& key) {
    std::unique_lock lock(m_mutex);
    const auto found = m_byKey.find(key);
    if (found == m_byKey.end()) return nullptr;
    const std::shared_ptr<Job> job = found->second;
    // Jobs before it were passed over by the crawl; a worker still busy with one just finishes
    // it into a job that nobody reads.
    while (m_order.front() != job) {
        m_order.front()->dropped = true;
        m_byKey.erase(m_order.front()->key);
        m_order.pop_front();
    }
    // The crawl waits for it: not for a busy worker to come to it as well.
    if (!job->done && m_idle > 0) m_workAvailable.notify_one();
    m_jobDone.wait(lock, [&] { return job->done; });
    m_order.pop_front();
    m_byKey.erase(found);
    return std::move(job->page);
}

std::unique_ptr<FetchedPage> PageReadAhead::Fetch(const std::string& key, const std::string& name,
                                                  std::int64_t listedSize) {
    if (std::unique_ptr<FetchedPage> page = Take(key)) return page;
    // First in line, and outside the crawl order, so the pages scheduled ahead stay.
    auto job = std::make_shared<Job>();
    job->key = key;
    job->name = name;
    job->listedSize = listedSize;
    std::unique_lock lock(m_mutex);
    m_waiting.push_front(job);
    m_workAvailable.notify_one();
    m_jobDone.wait(lock, [&] { return job->done; });
    return std::move(job->page);
}

void PageReadAhead::Recycle(std::unique_ptr<FetchedPage> page) {
    page->Reuse();
    const std::lock_guard lock(m_mutex);
    if (m_spare.size() < m_window) m_spare.push_back(std::move(page));
}

bool PageReadAhead::BacklogWithoutWorker() const {
    if (m_idle == 0 || m_waiting.empty()) return false;
    // Workers that wait on a host are all put to work. A computing worker takes the next job
    // when it is done with its own: a wake costs a system call and at times the processor of
    // the run's thread, and is kept for a backlog.
    return m_load == Load::Waiting || m_waiting.size() > kBacklog * (m_workerCount - m_idle);
}

void PageReadAhead::Work(const FetcherFactory& makeFetcher) {
    std::unique_ptr<PageFetcher> fetcher;
    for (;;) {
        std::shared_ptr<Job> job;
        std::unique_ptr<FetchedPage> page;
        bool wake = false;
        {
            std::unique_lock lock(m_mutex);
            ++m_idle;
            m_workAvailable.wait(lock, [&] { return m_closing || !m_waiting.empty(); });
            --m_idle;
            if (m_closing) return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
            if (job->dropped) continue;
            if (!m_spare.empty()) {
                page = std::move(m_spare.back());
                m_spare.pop_back();
            }
            wake = BacklogWithoutWorker();
        }
        if (wake) m_workAvailable.notify_one();
        if (!page) page = std::make_unique<FetchedPage>();
        page->listedSize = job->listedSize;
        try {
            if (!fetcher) fetcher = makeFetcher();
            fetcher->FetchPage(job->name, *page);
        } catch (...) {
            page->failure = std::current_exception();
        }
        if (job->html && m_reader != nullptr && !page->failure) {
            // A reading that fails is left to the run's thread, which fails as it would alone.
            try {
                m_reader->Read(page->bytes, page->events);
                if (m_prefiler != nullptr)
                    m_prefiler->Decide(job->key, page->events, page->prefiled);
                page->eventsRead = true;
            } catch (...) {
                page->events.Clear();
                page->prefiled.Clear();
            }
        } else if (job->scriptParts != nullptr && !page->failure) {
            try {
                refs::ReadScript(page->bytes, *job->scriptParts, page->script);
                page->scriptRead = true;
            } catch (...) {
                page->script.Clear();
            }
        }
        {
            std::lock_guard lock(m_mutex);
            job->page = std::move(page);
            job->done = true;
        }
        m_jobDone.notify_all();
    }
}

}  // namespace zentrel::scan
