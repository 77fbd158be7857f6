// DirectoryScan's host side: remote listings, the links in them and the names of one folder
// or file under several names.
#include <algorithm>
#include <exception>

#include "DirectoryScan.h"
#include "HostLinks.h"
#include "ListingLine.h"
#include "RunMessages.h"

namespace zentrel::scan {

void DirectoryScan::ListRemote() {
    const std::string curDir = m_context.program.state.CurDir;
    m_pending = {};
    m_links.clear();
    m_pendingSelf = {};
    std::optional<std::vector<std::string>> folderLinks;
    std::vector<std::string> hiddenLinks;
    if (m_readAhead && !curDir.empty()) {
        folderLinks = ListAhead(curDir, hiddenLinks);
    } else {
        m_items.emplace();
        if (!curDir.empty()) {
            m_context.ftp.FtpList(curDir);
        } else {
            m_context.messages.MessageHandler(false, "Using CWD");
            m_context.ftp.SetFtpFileMask("*");
            m_context.ftp.FtpList();
        }
        hiddenLinks = HiddenLinks(curDir);
    }
    MarkLinks(hiddenLinks);
    // The start folder's own unique fact, where its listing did not give it, tells a link
    // back up to it.
    if (!m_context.indexes.links.HasStart() && m_pendingSelf == platform::FileIdentity{} &&
        !m_readAhead && !curDir.empty()) {
        m_pendingSelf =
            m_context.indexes.hostNames.UniqueIdentity(UniqueFact(m_context.ftp.FtpFacts(curDir)));
    }
    // A link is what it points to, where the host lets the program tell: a folder when a
    // listing of it succeeds, else a file. A link to a folder is followed, as in local mode,
    // unless it leads to a folder it lies in. Where the listing names the target, the link's
    // files are the target's, under a second name.
    HostNames& names = m_context.indexes.hostNames;
    const std::string real = names.RealFolder(curDir);
    for (std::size_t i = 0; i < m_links.size() && !m_context.Stopped(); ++i) {
        const std::string& name = m_links[i].file.name;
        const std::string& target = m_links[i].target;
        const bool folder = folderLinks ? std::find(folderLinks->begin(), folderLinks->end(),
                                                    name) != folderLinks->end()
                                        : m_context.ftp.FtpIsDirectory(curDir + name);
        if (!folder) {
            platform::LocalFile file = m_links[i].file;
            file.link = true;
            // Its target is known by the host's unique fact, else by the path the line names.
            if (file.identity == platform::FileIdentity{}) {
                std::string targetPath = curDir + name;
                if (!target.empty()) {
                    targetPath = ResolveLinkTarget(real, target);
                    targetPath.pop_back();
                }
                file.identity = names.Identity(targetPath);
            }
            m_fileLinks.push_back(curDir + name);
            m_pending.files.push_back(std::move(file));
        } else if (LeadsToAFolderItLiesIn(curDir, target)) {
            SkippedFolderLink(curDir + name + "/");
            // A reference through it finds the files of the folder it leads to, as locally.
            m_context.indexes.links.AddAlias(curDir + name + "/",
                                             ResolveLinkTarget(curDir, target));
        } else {
            // The folder it leads to is known by the host's unique fact, else by its path.
            platform::FileIdentity identity = m_links[i].file.identity;
            if (!target.empty()) {
                const std::string targetFolder = ResolveLinkTarget(real, target);
                names.SetRealFolder(curDir + name + "/", targetFolder);
                if (identity == platform::FileIdentity{}) identity = names.Identity(targetFolder);
            }
            m_pending.directories.push_back({name, true, identity});
        }
    }
    if (m_context.indexes.hostListings.RepeatsAFolderAbove(curDir, m_pending)) {
        SkippedFolderLink(curDir);
        m_pending = {};
        return;
    }
    AddPending();
}

std::vector<std::string> DirectoryScan::ListAhead(const std::string& curDir,
                                                  std::vector<std::string>& hiddenLinks) {
    std::unique_ptr<FetchedPage> listing = m_host->Fetch(*m_readAhead, curDir, curDir);
    if (listing->failure) {
        m_connectionLost = listing->connectionLost;
        std::rethrow_exception(listing->failure);
    }
    for (const std::string& item : ListingItems(listing->bytes)) DirItem(item);
    hiddenLinks = std::move(listing->hiddenLinks);
    return std::move(listing->folderLinks);
}

std::vector<std::string> DirectoryScan::HiddenLinks(const std::string& curDir) {
    const std::string items = std::move(*m_items);
    m_items.reset();
    if (!HidesALink(items)) return {};
    m_plainItems.emplace();
    try {
        m_context.ftp.FtpListPlain(curDir);
    } catch (...) {
        m_plainItems.reset();
        throw;
    }
    std::vector<std::string> names = LinkNames(*m_plainItems);
    m_plainItems.reset();
    return names;
}

void DirectoryScan::MarkLinks(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        for (platform::LocalDirectory& directory : m_pending.directories)
            if (directory.name == name) directory.link = true;
        for (platform::LocalFile& file : m_pending.files)
            if (file.name == name) file.link = true;
    }
}

void DirectoryScan::AddPending() {
    // A folder of the host is known by its unique fact where the listing gives one, else by
    // its real path, so that one reached under two names is listed once, as a local one is.
    HostNames& names = m_context.indexes.hostNames;
    const std::string& curDir = m_context.program.state.CurDir;
    const std::string real = names.RealFolder(curDir);
    LocalLinks& links = m_context.indexes.links;
    if (!links.HasStart()) {
        links.SetHostStart(curDir, m_pendingSelf != platform::FileIdentity{}
                                       ? m_pendingSelf
                                       : names.Identity(real));
    }
    for (platform::LocalDirectory& directory : m_pending.directories) {
        if (directory.identity == platform::FileIdentity{} && !directory.link)
            directory.identity = names.Identity(real + directory.name + "/");
    }
    // In the order of a local listing, whatever order the host lists in: the duplicate
    // search keeps the last of equal files, so the order decides what it reports.
    std::sort(m_pending.directories.begin(), m_pending.directories.end(),
              [](const platform::LocalDirectory& a, const platform::LocalDirectory& b) {
                  return a.name < b.name;
              });
    std::sort(
        m_pending.files.begin(), m_pending.files.end(),
        [](const platform::LocalFile& a, const platform::LocalFile& b) { return a.name < b.name; });
    AddListing(curDir, m_pending);
    m_pending = {};
}

void DirectoryScan::SizeLinksAsTargets() {
    if (m_fileLinks.empty()) return;
    common::Program& program = m_context.program;
    const common::PathIndex& files = m_context.indexes.filesExact;
    // The name that stands for a linked file is its target's, where the target was listed.
    const std::vector<std::size_t> standing =
        m_context.indexes.links.Representatives(program.FileList.Count());
    for (const std::string& link : m_fileLinks) {
        const long linkIndex = files.Find(link);
        if (linkIndex < 0 || static_cast<std::size_t>(linkIndex) >= standing.size()) continue;
        const std::size_t at = standing[static_cast<std::size_t>(linkIndex)];
        if (at == static_cast<std::size_t>(linkIndex)) continue;
        program.FileSizes.Items()[static_cast<std::size_t>(linkIndex)] =
            link + std::string(SizeField(program.FileSizes[at], program.FileList[at]));
    }
    m_fileLinks.clear();
}

void DirectoryScan::DirItem(const std::string& item) {
    // Once a list is full or Stop is pressed, the rest of a listing adds nothing.
    if (m_context.Stopped()) return;
    if (m_plainItems) {
        *m_plainItems += item;
        return;
    }
    if (m_items) *m_items += item;
    try {
        const std::optional<std::string> itemLine = ListingItemLine(item);
        if (!itemLine) return;
        const std::string& line = *itemLine;
        const ListingEntry entry = ReadListingLine(line);
        const common::SiteProfile& profile = m_context.program.profile;
        HostNames& names = m_context.indexes.hostNames;
        const auto size = static_cast<std::uintmax_t>(
            entry.size.value_or(SizeFromListing(line, profile.START_COL, profile.END_COL)));
        switch (entry.kind) {
            case ListingEntry::Kind::Directory:
                m_pending.directories.push_back(
                    {entry.name, false, names.UniqueIdentity(entry.unique)});
                break;
            case ListingEntry::Kind::File:
                m_pending.files.push_back(
                    {entry.name, size, names.UniqueIdentity(entry.unique), false});
                break;
            case ListingEntry::Kind::Link: {
                // Filled in place: GCC 12 at -O3 misreads the temporary of a nested brace list.
                HostLink& link = m_links.emplace_back();
                link.file.name = entry.name;
                link.file.size = size;
                link.target = entry.linkTarget;
                link.file.identity = names.UniqueIdentity(entry.unique);
                break;
            }
            case ListingEntry::Kind::ThisFolder:
                m_pendingSelf = names.UniqueIdentity(entry.unique);
                break;
            case ListingEntry::Kind::None:
                break;
        }
    } catch (const std::exception&) {
        // A line that cannot be read is dropped without a message.
        return;
    }
    // A listing that would fill a list is added at once: the list maximum then stops the run
    // and ends the listing, however much more the host would send.
    const common::Program& program = m_context.program;
    const std::size_t maximum = program.ListMaximum();
    if (program.FileList.Count() + m_pending.files.size() >= maximum ||
        program.DirectoryList.Count() + m_pending.directories.size() >= maximum) {
        AddPending();
    }
}

}  // namespace zentrel::scan
