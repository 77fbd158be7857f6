/*
 * Gives each folder of known identity one listed name, and finds one entry to stand for a file,
 * when symbolic links make them reachable under several paths. The first path to claim a folder
 * keeps it, and a later path recorded as an alias is translated back to it. Files are recorded by
 * FileList index, and these records later tell where a linked page lies and which entry represents
 * it. The start folder must be set before aliases are translated or ancestors asked for, and Clear
 * must come between runs because claims and the ancestor list persist.
 */
#include "LocalLinks.h"

#include <algorithm>
#include <optional>

#include "platform/SiteGround.h"

namespace zentrel::scan {

void LocalLinks::Clear() {
    m_start.clear();
    m_hasStart = false;
    m_linkedFolders.clear();
    m_folders.clear();
    m_aliases.clear();
    m_startAncestors.clear();
    // If this stayed true, AboveStart would not walk again and would find nothing above a new
    // start folder.
    m_startAncestorsKnown = false;
    m_identities.clear();
    m_linkedFiles.clear();
}

void LocalLinks::SetStart(const std::string& folder) {
    m_start = folder;
    m_hasStart = true;
    const std::optional<platform::FileIdentity> identity = platform::FolderIdentity(folder);
    // Claiming the start folder first means that a link leading back to it finds it already taken.
    if (identity) Claim(*identity, folder);
}

void LocalLinks::SetHostStart(const std::string& folder, const platform::FileIdentity& identity) {
    m_start = folder;
    m_hasStart = true;
    Claim(identity, folder);
}

const std::string& LocalLinks::Claim(const platform::FileIdentity& identity,
                                     const std::string& path) {
    // An empty identity means unknown; claiming it would merge unrelated folders into one. The
    // reference returned is the caller's own argument and lasts no longer than that.
    if (identity == platform::FileIdentity{}) return path;
    // An existing claim is left untouched, so a result that differs from path means the folder is
    // already taken under that other name.
    return m_folders.try_emplace(identity, path).first->second;
}

bool LocalLinks::AboveStart(const platform::FileIdentity& identity) {
    if (!m_startAncestorsKnown) {
        m_startAncestorsKnown = true;
        std::string up = m_start;
        std::optional<platform::FileIdentity> last = platform::FolderIdentity(up);
        for (;;) {
            up += "../";
            const std::optional<platform::FileIdentity> above = platform::FolderIdentity(up);
            // The parent of the root is the root itself, so a repeated identity ends the climb.
            // From "/srv/www/" it records "/srv" and "/", not the start folder.
            if (!above || above == last) break;
            m_startAncestors.push_back(*above);
            last = above;
        }
    }
    return std::ranges::find(m_startAncestors, identity) != m_startAncestors.end();
}

void LocalLinks::AddAlias(const std::string& path, const std::string& listed) {
    // Both paths need their trailing slash: Listed looks folders up with it and appends the rest
    // directly. The first alias recorded for a path stays.
    m_aliases.emplace(path, listed);
}

std::string LocalLinks::Listed(const std::string& path) const {
    if (m_aliases.empty()) return path;
    std::string listed = path;
    // Folder by folder from the start: once a folder passed over is replaced, what follows
    // lies below a listed folder, and may pass through another alias further down.
    std::size_t from = std::min(m_start.size(), listed.size());
    for (std::size_t slash = listed.find('/', from); slash != std::string::npos;
         slash = listed.find('/', from)) {
        const auto alias = m_aliases.find(listed.substr(0, slash + 1));
        if (alias == m_aliases.end()) {
            from = slash + 1;
            continue;
        }
        // With start "/s/" and alias "/s/b/" for "/s/a/", "/s/b/x/p.htm" becomes "/s/a/x/p.htm",
        // and the search goes on at "x/". The part still to search shrinks each round, so the loop
        // ends.
        listed = alias->second + listed.substr(slash + 1);
        from = alias->second.size();
    }
    return listed;
}

void LocalLinks::AddFile(std::size_t index, const platform::FileIdentity& identity, bool linked) {
    if (m_identities.size() <= index) m_identities.resize(index + 1);
    m_identities[index] = identity;
    // Files must be added in ascending index order, since Ground finds them here by binary search.
    if (linked) m_linkedFiles.push_back(index);
}

PageGround LocalLinks::Ground(std::size_t index, const std::string& path,
                              const std::string& siteFolder) const {
    // Indexes are recorded in FileList order.
    if (!std::binary_search(m_linkedFiles.begin(), m_linkedFiles.end(), index)) return {};
    const platform::RealTarget real = platform::ResolveTarget(siteFolder, path);
    if (!real.linkTo.empty()) {
        if (real.linkToInsideSite) return {};
        return {real.linkTo, real.insideSite};
    }
    // Without a link of its own, the page can have left the site only through a folder link above
    // it, hence ownLink is false.
    if (real.insideSite || real.path.empty()) return {};
    return {real.path, false};
}

std::vector<std::size_t> LocalLinks::Representatives(std::size_t count) const {
    if (m_linkedFiles.empty()) return {};
    constexpr auto kNone = static_cast<std::size_t>(-1);
    // Only identities that a link lists join names: hard links without one stay apart.
    std::unordered_map<platform::FileIdentity, std::size_t, IdentityHash> standing;
    std::vector<bool> linked(count);
    for (const std::size_t index : m_linkedFiles) {
        if (index >= count) continue;
        linked[index] = true;
        // kNone marks a file for which no name without a link has been found yet.
        standing.emplace(m_identities[index], kNone);
    }
    // The first name without a link stands for the file, else its first name.
    for (std::size_t i = 0; i < count && i < m_identities.size(); ++i) {
        const auto found = standing.find(m_identities[i]);
        if (found != standing.end() && found->second == kNone && !linked[i]) found->second = i;
    }
    std::vector<std::size_t> representative(count);
    for (std::size_t i = 0; i < count; ++i) {
        representative[i] = i;
        if (i >= m_identities.size()) continue;
        const auto found = standing.find(m_identities[i]);
        if (found == standing.end()) continue;
        if (found->second == kNone) found->second = i;  // no name without a link: the first
        // If entries 0 and 2 are links to the file of plain entry 1, all three get 1. A further
        // plain entry 3 with that identity is a hard link and keeps 3.
        if (linked[i] || found->second == i) representative[i] = found->second;
    }
    return representative;
}

}  // namespace zentrel::scan
