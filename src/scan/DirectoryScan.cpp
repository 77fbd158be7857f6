#include "DirectoryScan.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "Cues.h"
#include "Failure.h"
#include "HostLinks.h"
#include "ListingLine.h"
#include "LocalFolder.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"
#include "refs/SiteRoot.h"

namespace zentrel::scan {

namespace {

/// Lists local folders for one worker, keeping the folder above its last one open as the
/// serial scan does.
class LocalFolderFetcher : public PageFetcher {
public:
    void FetchPage(const std::string& name, FetchedPage& page) override {
        page.listing = m_folder.List(name);
    }

private:
    LocalFolder m_folder;
};

/// Why a listed local name cannot stand in the program's paths below prefix, or nullptr.
const char* UnrepresentableReason(const std::string& prefix, const std::string& name) {
    // In the program's paths "\\" separates names as "/" does, so such a name would be taken
    // apart; and a path past the system's limit cannot be opened or handed to another program.
    if (name.find('\\') != std::string::npos) {
        return " (a backslash in a name cannot stand in a path)";
    }
    if (prefix.size() + name.size() >= PATH_MAX) {
        return " (its path is longer than the system allows)";
    }
    return nullptr;
}

}  // namespace

DirectoryScan::DirectoryScan(RunContext& context) : m_context(context) {}

DirectoryScan::~DirectoryScan() = default;

void DirectoryScan::GetDirectory() {
    if (m_context.Stopped()) return;
    m_context.messages.MessageHandler(false,
                                      "Getting Directory For " + m_context.program.state.CurDir);
    m_connectionLost.reset();
    try {
        if (m_context.program.state.LocalMode) {
            ListLocal();
        } else {
            ListRemote();
        }
    } catch (const std::exception& error) {
        // A listing that Stop or a full list cut off ends quietly: the run is ending anyway.
        if (m_context.Stopped()) return;
        m_context.cues.Error();
        m_context.messages.MessageHandler(false, ErrorMessage(error));
        // A listing cut for a limit of the program's own ends the run for that reason.
        if (!CutByALimit(error)) {
            m_context.StopIfHostLost(m_host != nullptr ? m_connectionLost.value_or(false)
                                                       : m_connectionLost);
        }
        m_context.SetStopped();
    }
}

void DirectoryScan::ListLocal() {
    const std::string curDir = m_context.program.state.CurDir;
    const std::string folder = common::ToSlashes(curDir);
    std::unique_ptr<FetchedPage> ahead;
    if (m_readAhead) ahead = m_readAhead->Take(curDir);
    if (!ahead) {
        AddListing(folder, m_localFolder.List(folder));
        return;
    }
    if (ahead->failure) std::rethrow_exception(ahead->failure);
    AddListing(folder, ahead->listing);
}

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

void DirectoryScan::SkippedFolderLink(const std::string& path) {
    m_context.messages.MessageHandler(
        true, "Skipped Folder Link " + path + " (it leads to a folder it lies in)");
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

void DirectoryScan::StartReadAhead(HostConnections* host) {
    m_readAhead = PageReadAhead::ForRun(m_context, host,
                                        [] { return std::make_unique<LocalFolderFetcher>(); });
    if (m_readAhead && !m_context.program.state.LocalMode) m_host = host;
}

void DirectoryScan::StopReadAhead() {
    m_readAhead.reset();
    m_host = nullptr;
}

void DirectoryScan::ReadAhead(const std::string& directory) {
    if (!m_readAhead) return;
    const bool local = m_context.program.state.LocalMode;
    m_readAhead->Schedule(directory, local ? common::ToSlashes(directory) : directory, false);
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

void DirectoryScan::AddListing(const std::string& prefix, const platform::LocalListing& listing) {
    // Local folders may hold links; a remote listing's links are resolved before this.
    const bool local = m_context.program.state.LocalMode;
    LocalLinks& links = m_context.indexes.links;
    if (local && !links.HasStart()) {
        links.SetStart(prefix);
        m_context.program.state.SiteFolder = prefix.empty() ? "./" : prefix;
    }
    const bool linkedHere = links.Linked(prefix);
    HostNames& names = m_context.indexes.hostNames;
    const std::string real = local ? prefix : names.RealFolder(prefix);
    // A folder's own name comes before a link to it beside it.
    for (const platform::LocalDirectory& directory : listing.directories) {
        if (!directory.link &&
            (!local || UnrepresentableReason(prefix, directory.name) == nullptr)) {
            links.Claim(directory.identity, prefix + directory.name + "/");
        }
    }
    const common::Exclusions& exclusions = m_context.program.exclusions;
    const std::string root =
        exclusions.HasPathPatterns() ? refs::StartDirectory(m_context.program) : std::string();
    const auto excluded = [&](const std::string& path) {
        return exclusions.HasPathPatterns() &&
               exclusions.Path(refs::RelativeToRoot(path, root)) != nullptr;
    };
    for (std::size_t i = 0; i < listing.directories.size() && !m_context.Stopped(); ++i) {
        const platform::LocalDirectory& directory = listing.directories[i];
        if (local && !Representable(prefix, directory.name)) continue;
        std::string path = prefix + directory.name + "/";
        if (excluded(path)) continue;
        if (ListedAlready(path, directory)) continue;
        if (directory.link || linkedHere) links.MarkLinked(path);
        // A folder inside a linked one is the folder of that name in the link's target.
        if (!local && !directory.link && real != prefix)
            names.SetRealFolder(path, real + directory.name + "/");
        AddDirectory(std::move(path));
    }
    const std::size_t firstFile = m_context.program.FileList.Count();
    for (const platform::LocalFile& file : listing.files) {
        if (local && !Representable(prefix, file.name)) continue;
        if (excluded(prefix + file.name)) continue;
        AddFile(prefix + file.name, static_cast<std::int64_t>(file.size));
        const platform::FileIdentity identity = local || file.identity != platform::FileIdentity{}
                                                    ? file.identity
                                                    : names.Identity(real + file.name);
        // On a host, a file listed before under a name no link marks is that file under a
        // second name, though the listing marks no link (MLSD that follows links).
        const bool marked = file.link || linkedHere;
        const bool again = !local && !marked && names.NamedBefore(identity);
        links.AddFile(m_context.program.FileList.Count() - 1, identity, marked || again);
    }
    IndexFiles(firstFile);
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

void DirectoryScan::IndexFiles(std::size_t first) {
    // A name indexed before, without regard to case, makes a file a case twin.
    const common::StringList& files = m_context.program.FileList;
    for (const std::size_t twin : m_context.indexes.files.AddFrom(first)) {
        if (m_context.IgnoreCase()) m_context.indexes.caseTwins.insert(files[twin]);
    }
    m_context.indexes.filesExact.AddFrom(first);
}

bool DirectoryScan::ListedAlready(const std::string& path,
                                  const platform::LocalDirectory& directory) {
    LocalLinks& links = m_context.indexes.links;
    // A host's links that lead above the start are passed over as their listing is read.
    if (directory.link && m_context.program.state.LocalMode &&
        links.AboveStart(directory.identity)) {
        SkippedFolderLink(path);
        return true;
    }
    const std::string& listed = links.Claim(directory.identity, path);
    if (listed == path) return false;
    if (common::StartsWith(path, listed)) {
        SkippedFolderLink(path);
    } else {
        m_context.messages.Detail([&] {
            return (directory.link ? "Skipped Folder Link " : "Skipped Folder ") + path +
                   " (it is the folder listed as " + listed + ")";
        });
    }
    links.AddAlias(path, listed);
    return true;
}

bool DirectoryScan::Representable(const std::string& prefix, const std::string& name) {
    const char* reason = UnrepresentableReason(prefix, name);
    if (reason == nullptr) return true;
    m_context.messages.MessageHandler(false, "Skipped " + prefix + name + reason);
    return false;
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

void DirectoryScan::AddDirectory(std::string path) {
    common::Program& program = m_context.program;
    program.DirectoryList.Append(std::move(path));
    m_context.messages.CheckListMaximum(program.DirectoryList, "Directory List");
}

void DirectoryScan::AddFile(std::string path, std::int64_t size) {
    common::Program& program = m_context.program;
    program.FileSizes.Append(path + SizeDigits(size));
    program.FileList.Append(std::move(path));
    m_context.messages.CheckListMaximum(program.FileList, "File List");
}

}  // namespace zentrel::scan
