#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ConventionalFiles.h"
#include "DirectoryScan.h"
#include "Failure.h"
#include "FileRetrieval.h"
#include "HostConnections.h"
#include "HostTrace.h"
#include "ListMaximumAdvice.h"
#include "RunContext.h"
#include "platform/RunServices.h"
#include "refs/PathParser.h"
#include "refs/ReferenceExtractor.h"
#include "scan/ScanEngine.h"

namespace zentrel::scan {

/// One whole run, from clearing the previous results to showing the new ones.
class HostHandler {
public:
    /// ftpEvents: where the run's FTP connection reports.
    HostHandler(RunContext& context, DirectoryScan& directories, FileRetrieval& retrieval,
                HostTrace& trace, platform::RunServices& services, platform::FtpEvents& ftpEvents);

    RunOutcome Run();
    /// After a run that a list stopped at the list maximum: the list and a value enough.
    const ListMaximumAdvice& Advice() const { return m_advice; }

private:
    void Prepare();
    void ChooseMode();
    /// False when the host could not be reached; a Stop during the login is not that.
    bool Connect();
    /// hostReached: false after a failed connection, which leaves the start file missing.
    void CheckStartFile(bool hostReached);
    void ScanDirectories();
    /// Lists the folders after position ahead that the scan will list, while there is room.
    void ListAhead(std::size_t position);
    /// True when a folder of DirectoryList lies within MAX_LEVELS.
    bool WithinLevels(const std::string& directory) const;
    void ScanStartPage();
    void Crawl();

    enum class CrawlKind { Page, StyleSheet, Script, Other };
    /// What the crawl does with an entry of ReferenceList: scan a page or a stylesheet, or pass.
    CrawlKind Kind(const std::string& reference);
    /// Files the references of the page just retrieved, as read on a worker or read now.
    void ScanPage();
    /// Files what the script just retrieved names, run by page: as a worker read it, or read
    /// now.
    void FileRetrievedScript(const std::string& page);
    /// Reads the scripts that scripts name (and those whose name parts they mention) until
    /// no more are named.
    void ReadNamedScripts();
    /// Schedules the pages after position that the crawl will fetch, while there is room.
    void ReadAhead(std::size_t position);
    /// Ends the reading ahead however the crawl ends.
    template <typename Reader>
    struct ReadAheadStop {
        Reader& reader;
        explicit ReadAheadStop(Reader& owner) : reader(owner) {}
        ReadAheadStop(const ReadAheadStop&) = delete;
        ReadAheadStop& operator=(const ReadAheadStop&) = delete;
        ~ReadAheadStop() { reader.StopReadAhead(); }
    };
    RunOutcome End();
    /// Works out and posts what the list maximum that stopped the run should be.
    void AdviseListMaximum();
    RunOutcome Fail(const Failure& failure);
    void ReturnToIdle();

    /// Points CurDir and CurTarget at a file (CurDir is its directory part).
    void Target(const std::string& path);
    /// True when reference names the start page, which was scanned first.
    bool IsStartPage(const std::string& reference) const;
    /// The depth of a directory in the test against MAX_LEVELS.
    std::int64_t Level(const std::string& directory) const;
    void Message(const std::string& text);
    void ReportProgress(const char* phase);

    RunContext& m_context;
    DirectoryScan& m_directories;
    FileRetrieval& m_retrieval;
    HostTrace& m_trace;
    platform::FtpEvents& m_ftpEvents;
    /// The host connections beyond the run's own, from the folder scan to the crawl's end.
    std::unique_ptr<HostConnections> m_connections;
    refs::ReferenceExtractor m_extractor;
    ConventionalFiles m_conventions{m_context, m_extractor};
    ListMaximumAdvice m_advice;
    refs::PathParser m_parser;
    /// Slashes of the start directory: depths count from there.
    std::int64_t m_startSlashes = 0;
    platform::RunProgress m_progress;
    /// The next ReferenceList and DirectoryList entries that the reading ahead looks at.
    std::size_t m_readAheadFrom = 0;
    std::size_t m_listAheadFrom = 0;
};

}  // namespace zentrel::scan
