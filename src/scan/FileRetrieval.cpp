#include "FileRetrieval.h"

#include <charconv>
#include <exception>

#include "Failure.h"
#include "HostFileFetch.h"
#include "ListingLine.h"
#include "RunMessages.h"
#include "platform/LocalFiles.h"

namespace zentrel::scan {

namespace {

using platform::Retrieval;
using platform::TransferFault;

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

Retrieval FileRetrieval::RetrieveFile(bool isStartFile) {
    if (m_context.Stopped()) return Retrieval::Stopped;
    common::Program& program = m_context.program;
    RunMessages& messages = m_context.messages;
    const std::string target = program.state.CurTarget;
    // A page reached through another name of its folder is the page listed under the first.
    const std::string fetchedAs = m_context.indexes.links.Listed(target);
    if (!isStartFile &&
        (AlreadyFetched(fetchedAs) || m_context.indexes.notRead.contains(fetchedAs))) {
        messages.Detail([&] { return "Retrieve Skipped For " + target; });
        return Retrieval::Skipped;
    }
    messages.MessageHandler(false, "Retrieving " + target);
    m_page.reset();
    std::string source = target;
    std::int64_t listedSize = -1;
    if (!isStartFile) {
        const long index = m_context.indexes.FindFile(target);
        if (index < 0) {
            messages.MessageHandler(false, "Added " + target + " To Invalid Reference List");
            return Retrieval::Unreadable;
        }
        source = ListedName(target, index);
        // Not read, yet there: the reference to it holds, and it is not unused.
        if (program.state.LocalMode && !OnReadableGround(target, source, index)) {
            m_context.indexes.notRead.insert(fetchedAs);
            return Retrieval::Skipped;
        }
        listedSize = ListedSize(index);
    }
    const bool local = program.state.LocalMode;
    const Retrieval answer =
        local ? ReadLocalPage(target, source) : FetchHostPage(target, source, listedSize);
    if (answer != Retrieval::Fetched) return answer;
    if (local || !isStartFile) RecordFetched(fetchedAs);
    messages.CheckListMaximum(program.GetFileList, "Get File List");
    return answer;
}

std::string FileRetrieval::TakePage() {
    if (!m_page) return {};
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

Retrieval FileRetrieval::ReadLocalPage(const std::string& target, const std::string& source) {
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
        return Retrieval::Fetched;
    } catch (const std::exception& error) {
        m_context.messages.MessageHandler(false, ErrorMessage(error));
        m_context.SetStopped();
        return Retrieval::Unreadable;
    }
}

Retrieval FileRetrieval::FetchHostPage(const std::string& target, const std::string& source,
                                       std::int64_t listedSize) {
    std::unique_ptr<FetchedPage> page;
    if (m_host != nullptr) {
        page = m_host->Fetch(*m_readAhead, target, source, listedSize);
    } else {
        page = m_spare ? std::move(m_spare) : std::make_unique<FetchedPage>();
        page->listedSize = listedSize;
        FetchHostFile(m_context.ftp, source, m_context.program.state.AbortFlag, *page);
    }
    for (const std::string& reason : page->retries)
        m_context.messages.Detail([&] { return "Retrieving " + target + " again: " += reason; });
    if (page->failure) return HostFailure(target, *page);
    m_page = std::move(page);
    return Retrieval::Fetched;
}

Retrieval FileRetrieval::HostFailure(const std::string& target, const FetchedPage& page) {
    // A transfer that Stop cut off says nothing more.
    if (m_context.Stopped()) return Retrieval::Stopped;
    RunMessages& messages = m_context.messages;
    TransferFault fault = TransferFault::Other;
    std::string reason;
    try {
        std::rethrow_exception(page.failure);
    } catch (const platform::TransferError& error) {
        messages.MessageHandler(false, ErrorMessage(error));
        fault = error.Fault();
        reason = error.Reply().empty() ? error.Description() : error.Reply();
    } catch (const std::exception& error) {
        messages.MessageHandler(false, ErrorMessage(error));
        reason = DescribeFailure(error).description;
    }
    if (fault != TransferFault::Stalled && m_context.StopIfHostLost(page.connectionLost))
        return Retrieval::Stopped;
    // Only the host's word that the file is not there or may not be read, or a file past the
    // limit, makes it unreadable: anything else would list a file that exists as missing.
    if (fault == TransferFault::Refused || fault == TransferFault::TooLarge) {
        m_context.program.InvalidReasons[target] =
            fault == TransferFault::TooLarge ? "larger than TRANSFER_MAXIMUM" : reason;
        return Retrieval::Unreadable;
    }
    const std::string tries = fault == TransferFault::Transient
                                  ? " after " + std::to_string(kHostFileTries) + " tries"
                                  : "";
    // The last message before the end names the reason: the summary of zentrel-cli shows it.
    messages.MessageHandler(
        false, "Unable to retrieve " + target + tries + " (" + reason + ") - Aborting");
    m_context.SetStopped();
    return Retrieval::Stopped;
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
    m_readAhead->Schedule(target, source, html, scriptParts, ListedSize(index));
}

std::int64_t FileRetrieval::ListedSize(long index) const {
    // Local files are read whole whatever size they had when listed.
    if (m_context.program.state.LocalMode) return -1;
    const auto i = static_cast<std::size_t>(index);
    const std::string_view digits =
        SizeField(m_context.program.FileSizes[i], m_context.program.FileList[i]);
    std::int64_t size = -1;
    std::from_chars(digits.data(), digits.data() + digits.size(), size);
    return size;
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
    // Most sites have no such pair: then no lookup of the exact index is needed.
    if (!indexes.caseTwins.empty() && indexes.filesExact.Contains(target) &&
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
