/*
 * Turns the link targets shown in remote listings into plain host paths and numbers those paths,
 * so that a file or folder met under two names can be recognised as one. Paths are resolved from
 * their text alone, without asking the host. Path and unique-fact identities share one numbering,
 * which Clear restarts, so identities from before and after a Clear must not be compared. For
 * listings that hide links, a folder's entries are compared with those of the folders above it.
 */
#include "HostLinks.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "common/PathHelpers.h"

namespace zentrel::scan {

std::string ResolveLinkTarget(const std::string& folder, const std::string& target) {
    const std::string path = !target.empty() && target.front() == '/' ? target : folder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped. In folder "/a/b/", target
            // "../c" leaves the parts a and c, giving "/a/c/".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string resolved = !path.empty() && path.front() == '/' ? "/" : "";
    for (const std::string& part : parts) resolved += part + "/";
    return resolved;
}

bool LeadsToAFolderItLiesIn(const std::string& folder, const std::string& target) {
    // Both paths end with "/", so the prefix test compares whole names: "/a/" is no prefix of
    // "/ab/".
    return !target.empty() && folder.starts_with(ResolveLinkTarget(folder, target));
}

void HostNames::Clear() {
    m_realFolders.clear();
    m_identities.clear();
    m_namedFiles.clear();
}

void HostNames::SetRealFolder(const std::string& folder, std::string real) {
    m_realFolders[folder] = std::move(real);
}

std::string HostNames::RealFolder(const std::string& folder) const {
    const auto found = m_realFolders.find(folder);
    return found != m_realFolders.end() ? found->second : folder;
}

platform::FileIdentity HostNames::Identity(const std::string& realPath) {
    // Apart from every device number a local file has: remote paths only meet each other.
    constexpr std::uint64_t kHostDevice = ~std::uint64_t{0};
    // A new path gets the count of paths before it, so the first is 0; a known path keeps its
    // number.
    return {kHostDevice, m_identities.try_emplace(realPath, m_identities.size()).first->second};
}

platform::FileIdentity HostNames::UniqueIdentity(const std::string& unique) {
    // No host path holds a line break, so a fact never meets a path.
    return unique.empty() ? platform::FileIdentity{} : Identity("\n" + unique);
}

bool HostNames::NamedBefore(const platform::FileIdentity& identity) {
    return !m_namedFiles.insert(identity.inode).second;
}

bool HostListings::RepeatsAFolderAbove(const std::string& folder,
                                       const platform::LocalListing& listing) {
    // Empty folders all look alike, so they are neither recorded nor taken for a repeat.
    if (listing.directories.empty() && listing.files.empty()) return false;
    std::vector<std::string> entries;
    for (const auto& directory : listing.directories) entries.push_back(directory.name + "/");
    for (const auto& file : listing.files)
        entries.push_back(file.name + " " + std::to_string(file.size));
    // Sorting makes the digest independent of the order in which the host lists.
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const std::string& entry : entries) text += entry + '\n';
    const std::size_t digest = std::hash<std::string>()(text);
    m_digests[folder] = digest;
    for (std::string above = common::ParentFolder(folder); !above.empty();
         above = common::ParentFolder(above)) {
        const auto found = m_digests.find(above);
        if (found != m_digests.end() && found->second == digest) return true;
    }
    return false;
}

}  // namespace zentrel::scan
