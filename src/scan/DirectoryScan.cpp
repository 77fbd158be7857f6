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

void DirectoryScan::SkippedFolderLink(const std::string& path) {
    m_context.messages.MessageHandler(
        true, "Skipped Folder Link " + path + " (it leads to a folder it lies in)");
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
