#include "SiteGround.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "FileErrors.h"
#include "common/PathHelpers.h"

namespace zentrel::platform {

namespace {

std::string RealPathOf(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

/// The folder and the last name of a path in slash form; a folder's own trailing "/" is not
/// a name.
std::pair<std::string, std::string> FolderAndName(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

/// True when the real folder is the real site folder or lies below it.
bool WithinSite(const std::string& folder, const std::string& site) {
    if (folder.compare(0, site.size(), site) != 0) return false;
    return folder.size() == site.size() || site.back() == '/' || folder[site.size()] == '/';
}

/// Where a link leads: its real path, or its text when it leads nowhere.
std::string LinkTarget(const std::string& link) {
    std::string real = RealPathOf(link);
    if (!real.empty()) return real;
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

}  // namespace

RealTarget ResolveTarget(const std::string& siteFolder, const std::string& path) {
    RealTarget target;
    const auto [folder, name] = FolderAndName(common::ToSlashes(path));
    const std::string realFolder = RealPathOf(folder);
    // A folder that is gone holds nothing to change.
    if (realFolder.empty() || name.empty() || name == "." || name == "..") return target;
    target.path = realFolder + (realFolder.back() == '/' ? "" : "/") + name;
    const std::string realSite =
        siteFolder.empty() ? std::string() : RealPathOf(common::ToSlashes(siteFolder));
    target.insideSite = !realSite.empty() && WithinSite(realFolder, realSite);
    struct stat info {};
    if (::lstat(target.path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        target.linkTo = LinkTarget(target.path);
        target.linkToInsideSite = !realSite.empty() && WithinSite(target.linkTo, realSite);
    }
    return target;
}

SiteEntry OpenSiteEntry(const std::string& siteFolder, const std::string& path) {
    SiteEntry entry;
    entry.real = ResolveTarget(siteFolder, path);
    if (!entry.real.insideSite) return entry;
    const std::size_t slash = entry.real.path.rfind('/');
    entry.name = entry.real.path.substr(slash + 1);
    // Name by name from the root, none of them a link: a link swapped in since the path was
    // resolved fails here instead of leading elsewhere.
    FileDescriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::size_t start = 1;
    while (folder && start < slash) {
        const std::size_t end = entry.real.path.find('/', start);
        const std::string name = entry.real.path.substr(start, end - start);
        folder = FileDescriptor(
            ::openat(folder.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        start = end + 1;
    }
    if (!folder) throw PathError(errno, path);
    entry.folder = std::move(folder);
    return entry;
}

std::string OutsideSiteMessage(const std::string& target, const RealTarget& real,
                               const std::string& done) {
    return target + " is " + real.path + ", outside the site: not " + done;
}

}  // namespace zentrel::platform
