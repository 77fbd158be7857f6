/*
 * Logs extra connections in to the host side by side and lends them, with the run's own, to the
 * workers of a read-ahead. A worker's fetcher takes one connection from the free list, guarded by
 * a mutex, and gives it back when it is destroyed. What the host says during a request is kept
 * with the page and traced later, when the result is fetched. Fetchers refer back to their owner,
 * so a read-ahead must have ended before the owner goes.
 */
#include "HostConnections.h"

#include <exception>
#include <stdexcept>
#include <thread>

#include "Failure.h"
#include "HostFileFetch.h"
#include "ListingLine.h"
#include "RunMessages.h"

namespace zentrel::scan {

namespace {

/// Keeps what a connection raises during one request: its dialogue and its listing items.
class Recorder : public platform::FtpEvents {
public:
    // Without items, as at login and logout, listing items are dropped and the dialogue alone is
    // kept.
    Recorder(std::vector<std::string>& dialogue, std::string* items)
        : m_dialogue(dialogue), m_items(items) {}
    void DirItem(const std::string& item) override {
        if (m_items != nullptr) *m_items += item;
    }
    void FtpReply(const std::string& line) override { m_dialogue.push_back(line); }

private:
    std::vector<std::string>& m_dialogue;
    std::string* m_items;
};

}  // namespace

/// One worker's connection.
class HostConnections::Fetcher : public PageFetcher {
public:
    // The third argument is where the connection reports once a request is over; it is null for an
    // extra connection.
    Fetcher(HostConnections& owner, platform::FtpXCtl& connection, platform::FtpEvents* between)
        : m_owner(owner), m_connection(connection), m_between(between) {}
    ~Fetcher() override { m_owner.Release(m_connection); }
    Fetcher(const Fetcher&) = delete;
    Fetcher& operator=(const Fetcher&) = delete;

    // A file's failure comes back in page.failure, as FetchHostFile does not raise, while a
    // listing's failure is thrown on. On both ways out the connection must let go of the recorder,
    // which lives on this stack.
    void FetchPage(const std::string& name, FetchedPage& page) override {
        page.bytes.clear();  // a listing gathers its items behind what bytes holds
        Recorder recorder(page.dialogue, &page.bytes);
        m_connection.SetEvents(&recorder);
        try {
            if (name.ends_with('/')) {
                List(name, page);
            } else {
                FetchHostFile(m_connection, name, m_owner.m_context.program.state.AbortFlag, page);
            }
        } catch (...) {
            page.connectionLost = m_connection.FtpConnected() != 1;
            m_connection.SetEvents(m_between);
            throw;
        }
        m_connection.SetEvents(m_between);
    }

private:
    void List(const std::string& folder, FetchedPage& page) {
        m_connection.FtpList(folder);
        // A link is looked at here, on the connection that listed it, as the run would.
        for (const std::string& item : ListingItems(page.bytes)) {
            const std::optional<std::string> line = ListingItemLine(item);
            if (!line) continue;
            ListingEntry entry;
            try {
                entry = ReadListingLine(*line);
            } catch (const std::exception&) {
                continue;  // dropped by the run as well
            }
            if (entry.kind == ListingEntry::Kind::Link &&
                m_connection.FtpIsDirectory(folder + entry.name))
                page.folderLinks.push_back(entry.name);
        }
        // The plain listing lands behind the first one in the same buffer. With 900 bytes listed
        // and 700 more added, the names are read from byte 900 on, then the buffer is cut back to
        // 900 so that the folder's items do not appear twice.
        if (HidesALink(page.bytes)) {
            const std::size_t listed = page.bytes.size();
            m_connection.FtpListPlain(folder);
            page.hiddenLinks = LinkNames(page.bytes.substr(listed));
            page.bytes.resize(listed);
        }
    }

    HostConnections& m_owner;
    platform::FtpXCtl& m_connection;
    platform::FtpEvents* m_between;
};

HostConnections::HostConnections(RunContext& context, HostTrace& trace,
                                 platform::FtpEvents& runEvents)
    : m_context(context), m_trace(trace), m_runEvents(runEvents) {
    const int wanted = context.program.options.FTP_CONNECTIONS;
    // Counts from 1 because the run's own connection is one of those wanted: 4 opens three more,
    // and 1 opens none.
    for (int i = 1; i < wanted; ++i) {
        std::unique_ptr<platform::FtpXCtl> connection = context.ftp.NewConnection();
        if (!connection) break;
        m_extra.push_back(std::move(connection));
    }
    const std::vector<std::string> failures = OnEach([](platform::FtpXCtl& connection) {
        connection.FtpConnect();
        connection.SetNumericOptions(1, 1);
        // A login that returns without an open connection counts as a failure too, so it is
        // dropped like one that threw.
        if (connection.FtpConnected() != 1)
            throw std::runtime_error("the host closed the connection after the login");
    });
    std::string reason;
    std::vector<std::unique_ptr<platform::FtpXCtl>> open;
    // failures[i] belongs to m_extra[i], so the sorting out must come before m_extra is replaced.
    // The first reason found stands for all.
    for (std::size_t i = 0; i < m_extra.size(); ++i) {
        if (failures[i].empty()) {
            open.push_back(std::move(m_extra[i]));
        } else if (reason.empty()) {
            reason = failures[i];
        }
    }
    // Taken before the refused ones are dropped: with three extras and one refused, asked is 4 and
    // Count() then gives 3, posted as "3 of 4".
    const std::size_t asked = m_extra.size() + 1;
    m_extra = std::move(open);
    if (!reason.empty() && !context.Stopped()) {
        const std::string count = std::to_string(Count());
        context.messages.MessageHandler(false, "The host accepted " + count + " of " +
                                                   std::to_string(asked) + " connections (" +
                                                   reason + ") - continuing with " + count);
    }
    // Connections are taken from the back, so at first the run's own is lent last.
    m_free.push_back(&context.ftp);
    for (const auto& connection : m_extra) m_free.push_back(connection.get());
}

HostConnections::~HostConnections() {
    try {
        OnEach([](platform::FtpXCtl& connection) { connection.FtpDisconnect(); });
    } catch (const std::exception&) {
        // The connections close with their components either way.
    }
}

// The factory keeps a pointer to this object and must not be called after it is gone. Having more
// than Count() fetchers alive at once is a logic error.
PageReadAhead::FetcherFactory HostConnections::Fetchers() {
    return [this]() -> std::unique_ptr<PageFetcher> {
        std::lock_guard lock(m_freeMutex);
        if (m_free.empty()) throw std::logic_error("more workers than host connections");
        platform::FtpXCtl* connection = m_free.back();
        m_free.pop_back();
        return std::make_unique<Fetcher>(*this, *connection,
                                         connection == &m_context.ftp ? &m_runEvents : nullptr);
    };
}

// Makes the connection available to the next read-ahead: the crawl's workers reuse those that the
// directory scan's workers gave back.
void HostConnections::Release(platform::FtpXCtl& connection) {
    std::lock_guard lock(m_freeMutex);
    m_free.push_back(&connection);
}

std::unique_ptr<FetchedPage> HostConnections::Fetch(PageReadAhead& ahead, const std::string& key,
                                                    const std::string& name,
                                                    std::int64_t listedSize) {
    std::unique_ptr<FetchedPage> page = ahead.Fetch(key, name, listedSize);
    for (const std::string& line : page->dialogue) m_trace.Trace(line);
    return page;
}

// Each thread writes only to its own slot of the two vectors, which have their full size before
// the first thread starts, so no lock is needed.
std::vector<std::string> HostConnections::OnEach(
    const std::function<void(platform::FtpXCtl&)>& action) {
    std::vector<std::vector<std::string>> dialogues(m_extra.size());
    std::vector<std::string> failures(m_extra.size());
    {
        // The end of this block joins the threads; the dialogues and failures may be read only
        // after that.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < m_extra.size(); ++i) {
            threads.emplace_back([&, i] {
                platform::FtpXCtl& connection = *m_extra[i];
                Recorder recorder(dialogues[i], nullptr);
                connection.SetEvents(&recorder);
                try {
                    action(connection);
                } catch (const std::exception& error) {
                    failures[i] = DescribeFailure(error).description;
                    // An empty text means success to the caller, so a failure without a
                    // description needs a word of its own.
                    if (failures[i].empty()) failures[i] = "refused";
                }
                connection.SetEvents(nullptr);
            });
        }
    }
    // Traced by index, not by who finished first, so the lines of different connections do not
    // mix.
    for (const auto& dialogue : dialogues)
        for (const std::string& line : dialogue) m_trace.Trace(line);
    return failures;
}

}  // namespace zentrel::scan
