#include "HostHandler.h"

#include <algorithm>
#include <exception>

#include "Analysis.h"
#include "Cues.h"
#include "ReferenceWalk.h"
#include "RunMessages.h"
#include "SiteBounds.h"
#include "SiteHost.h"
#include "common/HostAddress.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "platform/FtpConnection.h"

namespace zentrel::scan {

HostHandler::HostHandler(RunContext& context, DirectoryScan& directories, FileRetrieval& retrieval,
                         HostTrace& trace, platform::RunServices& services,
                         platform::FtpEvents& ftpEvents)
    : m_context(context),
      m_directories(directories),
      m_retrieval(retrieval),
      m_trace(trace),
      m_ftpEvents(ftpEvents),
      m_extractor(context.program, services) {}

void HostHandler::Message(const std::string& text) {
    m_context.messages.MessageHandler(false, text);
}

void HostHandler::ReportProgress(const char* phase) {
    m_progress.phase = phase;
    m_context.view.ProgressChanged(m_progress);
}

namespace {
using platform::Retrieval;
constexpr const char* kListingPhase = "Listing Directories";
constexpr const char* kScanningPhase = "Scanning Pages";
}  // namespace

RunOutcome HostHandler::Run() {
    Prepare();
    RunOutcome outcome = RunOutcome::Finished;
    try {
        ChooseMode();
        const bool reached = m_context.program.state.LocalMode || Connect();
        CheckStartFile(reached);
        ScanDirectories();
        if (!m_context.program.state.LocalMode) m_directories.SizeLinksAsTargets();
        const LocalLinks& links = m_context.indexes.links;
        m_extractor.DirectoryScanDone(
            &m_context.indexes.files, &m_context.indexes.filesExact,
            links.HasAliases()
                ? [&links](const std::string& folder) { return links.Listed(folder); }
                : std::function<std::string(const std::string&)>());
        ScanStartPage();
        Crawl();
        m_context.indexes.scriptNamed = m_extractor.Scripts().Named();
        m_connections.reset();
        if (!m_context.Stopped()) CheckFragments(m_context, m_extractor.Anchors());
        AnalyseLists(m_context);
        AnalyseAfterTrap(m_context);
        outcome = End();
    } catch (const std::exception& error) {
        return Fail(DescribeFailure(error));
    } catch (...) {
        return Fail({common::errors::kInternalError, "Internal error"});
    }
    m_context.cues.Finish();
    ReturnToIdle();
    return outcome;
}

void HostHandler::Prepare() {
    common::Program& program = m_context.program;
    platform::RunView& view = m_context.view;
    view.ClearFrameCaption();
    m_context.messages.StartRun();
    program.state.TotalFileBytes = 0;
    program.state.TotalUnusedBytes = 0;
    program.state.RootReferencesNotFollowed = 0;
    program.state.OutsideReferences = 0;
    program.state.OutsideFolder.clear();
    program.state.SiteFolder.clear();
    view.SetRunButtons(true);
    program.UnusedList.Clear();
    program.ScriptNamedFiles.Clear();
    program.IgnoredReferences.Clear();
    program.IgnoredReferencesFrom.Clear();
    // Dropped at the end without a message and read by nothing before: no need to keep
    // topic references as list entries meanwhile.
    const bool dropping = program.profile.IGNORE_TOPICS == 1;
    program.heldTopics.Start(
        dropping && program.options.DEBUG != 1 && program.options.CHECK_FRAGMENTS != 1, dropping);
    program.InvalidReferences.Clear();
    program.InvalidReferencesFrom.Clear();
    program.InvalidReasons.clear();
    program.IgnoredReasons.clear();
    program.DirectoryList.Clear();
    program.FileList.Clear();
    program.ClearReferences();
    program.GetFileList.Clear();
    program.DuplicateList.Clear();
    program.FileSizes.Clear();
    m_trace.Clear();
    m_context.indexes.Reset(program, m_context.IgnoreCase());
    m_context.hostLost = false;
    view.DisableControls();
    // The stop flag is not cleared here: a Stop that came before the run's thread got here
    // (the window closed right after Start) ends the run, as every run's end clears it.
    m_context.cues.Start();
}

void HostHandler::ChooseMode() {
    common::Program& program = m_context.program;
    const std::string& startPath = program.profile.START_PATH;
    m_parser.FileSpec(startPath);
    program.state.CurDir = m_parser.FilePath();
    program.state.CurTarget = m_parser.FileName();
    m_context.messages.SetLocalMode(program.profile.LocalMode());
    // What the run checks, so a user who left the profile dialog without saving sees it.
    std::string checking = "Checking " + startPath;
    if (!program.state.LocalMode) checking += " on " + program.profile.HOST_NAME;
    if (!program.state.ProfileName.empty()) {
        checking += " with the profile " + program.state.ProfileName;
    }
    Message(checking);
    const bool web = common::WebOrigin(program.profile.HOST_NAME).has_value();
    Message(program.state.LocalMode ? "Zentrel running in Local Mode"
            : web                   ? "Zentrel running in Web Mode"
                                    : "Zentrel running in Remote Mode");
    m_extractor.SetBaseURL();
    if (!program.state.LocalMode && program.options.TRACE_WINDOW == 1) {
        m_context.view.ShowTraceWindow();
    }
    Message("Starting...");
}

bool HostHandler::Connect() {
    platform::FtpXCtl& ftp = m_context.ftp;
    ftp.SetTransferMaximum(m_context.program.options.TRANSFER_MAXIMUM);
    ftp.SetLowSpeedFloor(m_context.program.options.LOW_SPEED_BYTES);
    try {
        platform::ConnectFtp(ftp, m_context.program);
    } catch (const WebCrawlAbort& fault) {
        // A server lost or stalled during the crawl: the run ends as a remote one does.
        if (!m_context.Stopped()) Message(fault.Description());
        m_context.SetStopped();
    } catch (const std::exception&) {
        // A login that Stop cut off ends the run as a stop, not as a failure.
        if (!m_context.Stopped()) throw;
    }
    if (m_context.Stopped()) return true;
    if (const WebSite* site = m_context.site != nullptr ? m_context.site->LiveSite() : nullptr) {
        for (const std::string& note : site->Notes()) Message(note);
    }
    if (ftp.FtpConnected() != 1) {
        Message("Unable to connect");
        m_context.SetStopped();
        return false;
    }
    const common::HostAddress address = common::ParseHostName(m_context.program.profile.HOST_NAME);
    if (address.protocol == common::Protocol::Ftp && ftp.FtpOffersTls()) {
        Message("The host offers TLS (AUTH TLS): with the host name ftpes://" + address.host +
                " the password and the pages would not cross the network in clear");
    }
    return true;
}

void HostHandler::CheckStartFile(bool hostReached) {
    common::Program& program = m_context.program;
    // The login directory may have completed START_PATH while connecting.
    const std::string startPath = program.profile.START_PATH;
    Message("Checking For " + startPath);
    bool missing = !hostReached;
    if (!program.state.LocalMode) {
        Target(startPath);
        // A transfer that Stop cut off says nothing of the start file; one that failed, the
        // host being lost with it, did not retrieve it.
        if (m_retrieval.RetrieveFile(true) != Retrieval::Fetched &&
            (!m_context.Stopped() || m_context.hostLost)) {
            Message("Unable to retrieve start file");
            m_context.SetStopped();
            missing = true;
        }
    }
    // A Stop that came first ends the run as a stop, with no word of a start file.
    if (missing) Message("Unable to locate Start File - Aborting");
    if (m_context.Stopped()) return;
    m_parser.FileSpec(startPath);
    program.state.CurDir = m_parser.FilePath();
    m_directories.GetDirectory();
    ++m_progress.directoriesListed;
    ReportProgress(kListingPhase);
}

void HostHandler::ScanDirectories() {
    common::Program& program = m_context.program;
    common::RunState& state = program.state;
    // Depths count from the start directory in both modes, wherever the site lies on the
    // disk or the host: the start directory is level 1.
    state.StartLevel = 0;
    m_startSlashes = static_cast<std::int64_t>(common::SlashCount(common::ToSlashes(state.CurDir)));
    if (!state.LocalMode && !m_context.Stopped() && program.options.FTP_CONNECTIONS > 1) {
        m_connections = std::make_unique<HostConnections>(m_context, m_trace, m_ftpEvents);
    }
    m_directories.StartReadAhead(m_connections.get());
    const ReadAheadStop<DirectoryScan> stop{m_directories};
    m_listAheadFrom = 0;
    for (std::size_t i = 0; i < program.DirectoryList.Count() && !m_context.Stopped(); ++i) {
        ListAhead(i);
        state.CurDir = program.DirectoryList[i];
        if (WithinLevels(state.CurDir)) {
            m_directories.GetDirectory();
            ++m_progress.directoriesListed;
            ReportProgress(kListingPhase);
        }
    }
}

// Schedules directories from position on while there is room. m_listAheadFrom only moves forward
// during the scan, so no entry is scheduled twice: at 8 with position 5 it stays 8, with position
// 9 it jumps to 9. Directories that lie too deep are passed over, as ScanDirectories will not list
// them either.
void HostHandler::ListAhead(std::size_t position) {
    const common::StringList& directories = m_context.program.DirectoryList;
    m_listAheadFrom = std::max(m_listAheadFrom, position);
    while (m_directories.ReadAheadHasRoom() && m_listAheadFrom < directories.Count()) {
        const std::string& directory = directories[m_listAheadFrom++];
        if (WithinLevels(directory)) m_directories.ReadAhead(directory);
    }
}

// MAX_LEVELS 0 means no limit. Otherwise the level must be below it: a directory at level 3 is
// listed with MAX_LEVELS 4, but not with 3.
bool HostHandler::WithinLevels(const std::string& directory) const {
    const std::int64_t maxLevels = m_context.program.profile.MAX_LEVELS;
    return maxLevels == 0 || m_context.program.state.StartLevel + Level(directory) < maxLevels;
}

// The start directory itself gets level 1. If its path has 2 slashes, a directory with 4 is at
// level 4 - 2 + 1 = 3.
std::int64_t HostHandler::Level(const std::string& directory) const {
    return static_cast<std::int64_t>(common::SlashCount(directory)) - m_startSlashes + 1;
}

// CurTarget takes the whole path, CurDir its directory part. This must come before RetrieveFile,
// which takes the file to fetch from CurTarget and not from an argument.
void HostHandler::Target(const std::string& path) {
    m_parser.FileSpec(path);
    m_context.program.state.CurDir = m_parser.FilePath();
    m_context.program.state.CurTarget = path;
}

void HostHandler::ScanStartPage() {
    common::Program& program = m_context.program;
    const std::string& startPath = program.profile.START_PATH;
    const std::string start = program.state.LocalMode ? common::ToSlashes(startPath) : startPath;
    Target(start);
    const std::string siteRoot = program.state.CurDir;
    program.AppendReference(start, "(base file)");
    const Retrieval answer = m_retrieval.RetrieveFile(false);
    if (answer == Retrieval::Unreadable) {
        Message("Unable to read start file");
        m_context.SetStopped();
    } else if (answer == Retrieval::Fetched && !m_context.Stopped()) {
        m_extractor.ParseFile();
        ++m_progress.pagesScanned;
    }
    ++m_progress.pagesReached;
    ReportProgress(kScanningPhase);
    if (!m_context.Stopped()) m_conventions.FileSiteFiles(siteRoot);
}

void HostHandler::ReadAhead(std::size_t position) {
    const common::StringList& references = m_context.program.ReferenceList;
    m_readAheadFrom = std::max(m_readAheadFrom, position + 1);
    while (m_retrieval.ReadAheadHasRoom() && m_readAheadFrom < references.Count()) {
        const std::string& reference = references[m_readAheadFrom++];
        const CrawlKind kind = Kind(reference);
        if (kind != CrawlKind::Other && !IsStartPage(reference)) {
            m_retrieval.ReadAhead(
                reference, kind == CrawlKind::Page,
                kind == CrawlKind::Script ? &m_extractor.Scripts().Parts() : nullptr);
        }
    }
}

void HostHandler::Crawl() {
    common::Program& program = m_context.program;
    ReferenceWalk walk(program);
    m_retrieval.StartReadAhead(m_extractor.Reader(), m_connections.get(),
                               m_extractor.StartPrefiling());
    m_readAheadFrom = 0;
    const ReadAheadStop<FileRetrieval> stop{m_retrieval};
    while (walk.HasEntry() && !m_context.Stopped()) {
        const std::size_t i = walk.Position();
        ReadAhead(i);
        // A copy: filing the page appends to the list the reference lives in.
        const std::string reference = program.ReferenceList[i];
        CrawlKind kind = Kind(reference);
        refs::ConventionReading reading = refs::ConventionReading::None;
        if (kind == CrawlKind::Other || kind == CrawlKind::Script) {
            reading = m_conventions.Reading(reference, program.ReferenceListFrom[i]);
            // The site's manifest.json is read as a web manifest, whoever names it first.
            if (kind == CrawlKind::Script && reading == refs::ConventionReading::None) {
                reading = m_conventions.Reading(reference, kConventionReferrer);
            }
            if (reading != refs::ConventionReading::None) kind = CrawlKind::Other;
            if (kind == CrawlKind::Other && reading == refs::ConventionReading::None) {
                walk.Keep();
                continue;
            }
        }
        Target(reference);
        // A script that is not there is an invalid reference, as before; nothing to read.
        if (IsStartPage(reference) ||
            (kind == CrawlKind::Script && m_context.indexes.FindFile(reference) < 0)) {
            walk.Keep();
            continue;
        }
        const Retrieval answer = m_retrieval.RetrieveFile(false);
        // Fetched before in this run, so not a page reached anew.
        if (kind == CrawlKind::Page && answer != Retrieval::Skipped) ++m_progress.pagesReached;
        if (answer == Retrieval::Fetched && !m_context.Stopped()) {
            if (kind == CrawlKind::Page) {
                ScanPage();
                ++m_progress.pagesScanned;
            } else if (kind == CrawlKind::Script) {
                FileRetrievedScript(program.ReferenceListFrom[i]);
            } else if (kind == CrawlKind::StyleSheet) {
                m_extractor.ParseStyleSheet();
            } else {
                m_conventions.Read(reading, m_retrieval.TakePage());
            }
        } else if (answer == Retrieval::Unreadable) {
            const std::string& target = program.state.CurTarget;
            // A listed page that could not be read is linked all the same: not unused.
            if (m_context.indexes.files.Contains(target))
                m_context.indexes.unreadPages.Append(target);
            program.InvalidReferences.Append(target);
            program.InvalidReferencesFrom.Append(program.ReferenceListFrom[i]);
            m_context.messages.Detail([&] { return "Added Invalid Reference(1) " + target; });
            m_context.messages.CheckListMaximum(program.InvalidReferences,
                                                "Invalid Reference List");
            m_context.messages.CheckListMaximum(program.InvalidReferencesFrom,
                                                "Invalid References From List");
            // The next entry moves into place and is examined next.
            walk.Drop();
        } else {
            walk.Keep();
        }
        // After every scan, so a view can read what it filed before the walk moves it.
        ReportProgress(kScanningPhase);
    }
    ReadNamedScripts();
}

// Accepts START_PATH itself and spellings that differ only in case. With /a/index.html as the
// start, /a/Index.html counts as the start page too, unless the listing holds exactly that
// spelling.
bool HostHandler::IsStartPage(const std::string& reference) const {
    const std::string& start = m_context.program.profile.START_PATH;
    if (reference == start) return true;
    // A listed twin in another case (Index.html beside index.html) is a page of its own.
    return common::PathKeyRules{true}(reference, start) &&
           !m_context.indexes.filesExact.Contains(reference);
}

void HostHandler::ScanPage() {
    // Owned here while its references are filed: a map file fetched meanwhile is another page.
    std::unique_ptr<FetchedPage> page = m_retrieval.TakeFetchedPage();
    if (!page) {
        m_extractor.ParseFile();
        return;
    }
    if (page->eventsRead) {
        m_extractor.FilePageEvents(page->events, &page->prefiled);
    } else {
        m_extractor.ScanPage(page->bytes);
    }
    m_retrieval.Recycle(std::move(page));
}

RunOutcome HostHandler::End() {
    common::Program& program = m_context.program;
    const bool local = program.state.LocalMode;
    if (m_context.Stopped()) {
        if (!local && m_context.ftp.FtpConnected() == 1) m_context.ftp.FtpDisconnect();
        if (m_context.messages.ListMaximumReported()) AdviseListMaximum();
        Message("Zentrel Aborted");
        return RunOutcome::Aborted;
    }
    if (program.profile.GET_STATS == 1) ComputeStatistics(m_context);
    if (!local) m_context.ftp.FtpDisconnect();
    PostSiteBoundsNotices(m_context);
    Message("Zentrel Finished");
    m_context.view.DisplayList();
    return RunOutcome::Finished;
}

void HostHandler::AdviseListMaximum() {
    const common::Program& program = m_context.program;
    m_advice = {m_context.messages.ListMaximumName(),
                EnoughListMaximum(program, m_progress, program.DirectoryList.Count() + 1)};
    Message("The " + m_advice.listName + " reached the list maximum of " +
            std::to_string(program.options.LIST_MAXIMUM) + " entries; LIST_MAXIMUM=" +
            std::to_string(m_advice.enough) + " is enough for this site");
}

RunOutcome HostHandler::Fail(const Failure& failure) {
    common::Program& program = m_context.program;
    // A failed run shows its lists as they stood.
    program.heldTopics.Restore(program.IgnoredReferences, program.IgnoredReferencesFrom);
    m_connections.reset();
    m_context.cues.Error();
    Message("An Error Has Occurred (" + failure.description + "(" + std::to_string(failure.number) +
            "))");
    ReturnToIdle();
    m_context.view.RemoveThinking();
    if (!program.state.LocalMode) {
        try {
            if (m_context.ftp.FtpConnected() == 1) m_context.ftp.FtpDisconnect();
        } catch (const std::exception&) {
            // The run has failed already; a connection that will not close changes nothing.
        }
    }
    return RunOutcome::Failed;
}

void HostHandler::ReturnToIdle() {
    m_context.view.EnableControls();
    // Clears a Stop so that it does not end the next run as well; Prepare leaves the flag as it
    // finds it.
    m_context.program.state.AbortFlag.store(false);
    m_context.view.SetRunButtons(false);
}

}  // namespace zentrel::scan
