#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HostTrace.h"
#include "PageReadAhead.h"
#include "RunContext.h"
#include "platform/FtpClient.h"

namespace zentrel::scan {

/// The connections of a remote run: its own and up to FTP_CONNECTIONS in all to the same host,
/// one login each. While a read-ahead runs, each of its workers has one of them to itself (the
/// run's own included) and the run's thread asks the host for nothing; what a worker's
/// connection said reaches the trace when the run's thread takes the result, where a single
/// connection would have said it.
class HostConnections {
public:
    /// Opens the connections beyond the run's own, all at once. When the host refuses some
    /// (421, too many users), posts how many the run goes on with. runEvents: where the run's
    /// own connection reports between read-aheads.
    HostConnections(RunContext& context, HostTrace& trace, platform::FtpEvents& runEvents);
    /// Logs the extra connections out.
    ~HostConnections();
    HostConnections(const HostConnections&) = delete;
    HostConnections& operator=(const HostConnections&) = delete;

    /// Connections in use, the run's own included.
    std::size_t Count() const { return m_extra.size() + 1; }
    /// The fetchers of a read-ahead's Count() workers: each takes a connection of its own. A
    /// name ending in "/" is a folder, listed with the folders its links lead to.
    PageReadAhead::FetcherFactory Fetchers();
    /// The page or listing key from ahead, fetched under name (a file of listedSize bytes when
    /// known); its dialogue is traced.
    std::unique_ptr<FetchedPage> Fetch(PageReadAhead& ahead, const std::string& key,
                                       const std::string& name, std::int64_t listedSize = -1);

private:
    class Fetcher;
    /// Runs action on every extra connection at once, then traces their dialogues in order;
    /// the description of each failure, empty where action succeeded.
    std::vector<std::string> OnEach(const std::function<void(platform::FtpXCtl&)>& action);
    void Release(platform::FtpXCtl& connection);

    RunContext& m_context;
    HostTrace& m_trace;
    platform::FtpEvents& m_runEvents;
    std::vector<std::unique_ptr<platform::FtpXCtl>> m_extra;
    std::mutex m_freeMutex;
    /// Connections that no worker holds.
    std::vector<platform::FtpXCtl*> m_free;
};

}  // namespace zentrel::scan
