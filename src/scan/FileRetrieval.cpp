#include "FileRetrieval.h"

#include <exception>
#include <filesystem>

#include "Failure.h"
#include "RunMessages.h"
#include "platform/LocalFiles.h"

namespace zentrel::scan {

namespace {

/// The largest room of a page that is kept for the pages to come; a rare big page gives its
/// room back.
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

class LocalPageFetcher : public PageFetcher {
public:
    void FetchPage(const std::string& name, FetchedPage& page) override {
        platform::ReadWholeFile(platform::NativePath(name), page.bytes);
    }
};

}  // namespace

FileRetrieval::FileRetrieval(RunContext& context) : m_context(context) {}

FileRetrieval::~FileRetrieval() = default;

int FileRetrieval::RetrieveFile(bool isStartFile) {
    if (m_context.Stopped()) return 0;
    common::Program& program = m_context.program;
    RunMessages& messages = m_context.messages;
    const std::string target = program.state.CurTarget;
    // A page reached through another name of its folder is the page listed under the first.
    const std::string fetchedAs = m_context.indexes.links.Listed(target);
    if (!isStartFile &&
        (AlreadyFetched(fetchedAs) || m_context.indexes.notRead.contains(fetchedAs))) {
        messages.Detail([&] { return "Retrieve Skipped For " + target; });
        return 2;
    }
    messages.MessageHandler(false, "Retrieving " + target);
    m_page.reset();
    int answer = 0;
    bool connectionLost = false;
    try {
        std::string source = target;
        if (!isStartFile) {
            const long index = m_context.indexes.FindFile(target);
            if (index < 0) {
                messages.MessageHandler(false, "Added " + target + " To Invalid Reference List");
                return 1;
            }
            source = ListedName(target, index);
            // Not read, yet there: the reference to it holds, and it is not unused.
            if (program.state.LocalMode && !OnReadableGround(target, source, index)) {
                m_context.indexes.notRead.insert(fetchedAs);
                return 2;
            }
        }
        if (program.state.LocalMode) {
            answer = ReadLocalPage(target, source);
            if (answer != 1) RecordFetched(fetchedAs);
        } else if (m_host != nullptr) {
            FetchHostPage(target, source, connectionLost);
            if (!isStartFile) RecordFetched(fetchedAs);
        } else {
            const std::string workFile = m_context.WorkFile();
            std::filesystem::remove(workFile);
            m_context.ftp.FtpGetFile(source, workFile);
            if (!isStartFile) RecordFetched(fetchedAs);
        }
    } catch (const std::exception& error) {
        // A transfer that Stop cut off says nothing more.
        if (m_context.Stopped()) return 1;
        messages.MessageHandler(false, ErrorMessage(error));
        m_context.StopIfHostLost(m_host != nullptr ? std::optional<bool>(connectionLost)
                                                   : std::nullopt);
        return 1;
    }
    messages.CheckListMaximum(program.GetFileList, "Get File List");
    return answer;
}

std::string FileRetrieval::TakePage() {
    // A remote page is read from the work file only when it is scanned.
    if (!m_page) return platform::ReadWholeFile(m_context.WorkFile(), platform::Links::Refuse);
    std::string bytes = std::move(m_page->bytes);
    m_page.reset();
    return bytes;
}

std::unique_ptr<FetchedPage> FileRetrieval::TakeFetchedPage() { return std::move(m_page); }

void FileRetrieval::Recycle(std::unique_ptr<FetchedPage> page) {
    if (page->bytes.capacity() > kKeptBytes) return;
    if (m_readAhead) {
        m_readAhead->Recycle(std::move(page));
        return;
    }
    page->Reuse();
    m_spare = std::move(page);
}

bool FileRetrieval::OnReadableGround(const std::string& target, const std::string& source,
                                     long index) {
    const PageGround ground = m_context.indexes.links.Ground(
        static_cast<std::size_t>(index), source, m_context.program.state.SiteFolder);
    if (ground.realPath.empty()) return true;
    // A folder linked into the site is served with it; a file link out of the site may name
    // any file of the machine, which is not the site's to read.
    if (!ground.ownLink) {
        m_context.messages.Detail([&] {
            return "Reading " + target + " through a link: it is " + ground.realPath +
                   ", outside the site";
        });
        return true;
    }
    m_context.messages.MessageHandler(
        false, target + " is " + ground.realPath + ", outside the site: not read");
    return false;
}

int FileRetrieval::ReadLocalPage(const std::string& target, const std::string& source) {
    try {
        std::unique_ptr<FetchedPage> ahead;
        if (m_readAhead) ahead = m_readAhead->Take(target);
        if (!ahead) {
            ahead = m_spare ? std::move(m_spare) : std::make_unique<FetchedPage>();
            platform::ReadWholeFile(platform::NativePath(source), ahead->bytes);
        } else if (ahead->failure) {
            std::rethrow_exception(ahead->failure);
        }
        m_page = std::move(ahead);
        return 0;
    } catch (const std::exception& error) {
        m_context.messages.MessageHandler(false, ErrorMessage(error));
        m_context.SetStopped();
        return 1;
    }
}

void FileRetrieval::FetchHostPage(const std::string& target, const std::string& source,
                                  bool& connectionLost) {
    std::unique_ptr<FetchedPage> page = m_host->Fetch(*m_readAhead, target, source);
    if (page->failure) {
        connectionLost = page->connectionLost;
        std::rethrow_exception(page->failure);
    }
    m_page = std::move(page);
}

void FileRetrieval::StartReadAhead(const refs::PageReader& reader, HostConnections* host,
                                   const refs::Prefiler* prefiler) {
    m_readAhead = PageReadAhead::ForRun(
        m_context, host, [] { return std::make_unique<LocalPageFetcher>(); }, &reader, prefiler);
    if (m_readAhead && !m_context.program.state.LocalMode) m_host = host;
}

void FileRetrieval::StopReadAhead() {
    m_readAhead.reset();
    m_spare.reset();
    m_host = nullptr;
}

void FileRetrieval::ReadAhead(const std::string& target, bool html,
                              const refs::NameParts* scriptParts) {
    // The read-ahead reads a name once; a case variant of a page in flight may be read twice,
    // and is then passed over as the crawl skips it.
    if (!m_readAhead || AlreadyFetched(m_context.indexes.links.Listed(target))) return;
    const long index = m_context.indexes.FindFile(target);
    if (index < 0) return;
    const std::string source = ListedName(target, index);
    if (m_context.program.state.LocalMode &&
        m_context.indexes.links
            .Ground(static_cast<std::size_t>(index), source, m_context.program.state.SiteFolder)
            .ownLink) {
        return;
    }
    m_readAhead->Schedule(target, source, html, scriptParts);
}

std::string FileRetrieval::ListedName(const std::string& target, long index) const {
    // A reference that matches only without regard to case is fetched under the name the
    // listing gave, so a case-sensitive disk or host still delivers it.
    if (!m_context.IgnoreCase() || m_context.indexes.filesExact.Contains(target)) return target;
    return m_context.program.FileList[static_cast<std::size_t>(index)];
}

bool FileRetrieval::AlreadyFetched(const std::string& target) const {
    const ListIndexes& indexes = m_context.indexes;
    // Two listed pages that differ only in case are two pages: fetching one must not make
    // the other count as fetched, or its links are never filed and their targets look unused.
    if (indexes.filesExact.Contains(target) &&
        indexes.caseTwins.contains(std::string_view(target))) {
        return indexes.fetchedExact.Contains(target);
    }
    return indexes.fetched.Contains(target);
}

void FileRetrieval::RecordFetched(const std::string& target) {
    common::StringList& fetched = m_context.program.GetFileList;
    fetched.Append(target);
    m_context.indexes.fetched.Add(fetched.Count() - 1);
    m_context.indexes.fetchedExact.Add(fetched.Count() - 1);
}

}  // namespace zentrel::scan
