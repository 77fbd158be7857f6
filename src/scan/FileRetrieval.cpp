#include "FileRetrieval.h"

#include <exception>
#include <filesystem>

#include "Failure.h"
#include "LocalFolder.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"

namespace zentrel::scan {

namespace {

/// Pages held or in flight per worker: enough to keep every worker busy while the run's
/// thread files a page's references.
constexpr std::size_t kPagesPerWorker = 4;

class LocalPageFetcher : public PageFetcher {
public:
    std::string Fetch(const std::string& name) override { return ReadLocalBytes(name); }
};

}  // namespace

FileRetrieval::FileRetrieval(RunContext& context) : m_context(context) {}

FileRetrieval::~FileRetrieval() = default;

int FileRetrieval::RetrieveFile(bool isStartFile) {
    if (m_context.Stopped()) return 0;
    common::Program& program = m_context.program;
    RunMessages& messages = m_context.messages;
    const std::string target = program.state.CurTarget;
    if (!isStartFile && AlreadyFetched(target, false)) {
        messages.Detail([&] { return "Retrieve Skipped For " + target; });
        return 2;
    }
    messages.MessageHandler(false, "Retrieving " + target);
    m_page.reset();
    int answer = 0;
    try {
        std::string source = target;
        if (!isStartFile) {
            const long index = m_context.indexes.files.Find(target);
            if (index < 0) {
                messages.MessageHandler(false, "Added " + target + " To Invalid Reference List");
                return 1;
            }
            source = ListedName(target, index);
        }
        if (program.state.LocalMode) {
            answer = ReadLocalPage(target, source);
            if (answer != 1) RecordFetched(target);
        } else {
            const std::string workFile = m_context.WorkFile();
            std::filesystem::remove(workFile);
            m_context.ftp.FtpGetFile(source, workFile);
            if (!isStartFile) RecordFetched(target);
        }
    } catch (const std::exception& error) {
        // A transfer that Stop cut off says nothing more.
        if (m_context.Stopped()) return 1;
        messages.MessageHandler(false, ErrorMessage(error));
        m_context.StopIfHostLost();
        return 1;
    }
    messages.CheckListMaximum(program.GetFileList, "Get File List");
    return answer;
}

std::string FileRetrieval::TakePage() {
    // A remote page is read from the work file only when it is scanned.
    std::string page = m_page ? std::move(*m_page) : ReadLocalBytes(m_context.WorkFile());
    m_page.reset();
    return page;
}

int FileRetrieval::ReadLocalPage(const std::string& target, const std::string& source) {
    try {
        std::optional<FetchedPage> ahead;
        if (m_readAhead) ahead = m_readAhead->Take(target);
        if (!ahead) {
            m_page = ReadLocalBytes(source);
        } else if (ahead->failure) {
            std::rethrow_exception(ahead->failure);
        } else {
            m_page = std::move(ahead->bytes);
        }
        return 0;
    } catch (const std::exception& error) {
        m_context.messages.MessageHandler(false, ErrorMessage(error));
        m_context.SetStopped();
        return 1;
    }
}

void FileRetrieval::StartReadAhead() {
    const std::size_t jobs = m_context.Jobs();
    m_scheduled = common::PathIndex(m_context.IgnoreCase());
    m_scheduledExact = common::PathIndex(false);
    if (jobs < 2 || !m_context.program.state.LocalMode) return;
    m_readAhead = std::make_unique<PageReadAhead>(jobs, jobs * kPagesPerWorker, [] {
        return std::make_unique<LocalPageFetcher>();
    });
}

void FileRetrieval::StopReadAhead() { m_readAhead.reset(); }

void FileRetrieval::ReadAhead(const std::string& target) {
    if (!m_readAhead || AlreadyFetched(target, true)) return;
    const long index = m_context.indexes.files.Find(target);
    if (index < 0) return;
    m_scheduled.Add(target, 0);
    m_scheduledExact.Add(target, 0);
    m_readAhead->Schedule(target, ListedName(target, index));
}

std::string FileRetrieval::ListedName(const std::string& target, long index) const {
    // A reference that matches only without regard to case is fetched under the name the
    // listing gave, so a case-sensitive disk or host still delivers it.
    if (!m_context.IgnoreCase() || m_context.indexes.filesExact.Contains(target)) return target;
    return m_context.program.FileList[static_cast<std::size_t>(index)];
}

bool FileRetrieval::AlreadyFetched(const std::string& target, bool scheduled) const {
    const ListIndexes& indexes = m_context.indexes;
    // Two listed pages that differ only in case are two pages: fetching one must not make
    // the other count as fetched, or its links are never filed and their targets look unused.
    if (indexes.filesExact.Contains(target) &&
        indexes.caseTwins.contains(std::string_view(target))) {
        return indexes.fetchedExact.Contains(target) ||
               (scheduled && m_scheduledExact.Contains(target));
    }
    return indexes.fetched.Contains(target) || (scheduled && m_scheduled.Contains(target));
}

void FileRetrieval::RecordFetched(const std::string& target) {
    common::StringList& fetched = m_context.program.GetFileList;
    m_context.indexes.fetched.Add(target, fetched.Count());
    m_context.indexes.fetchedExact.Add(target, fetched.Count());
    fetched.Append(target);
}

}  // namespace zentrel::scan
