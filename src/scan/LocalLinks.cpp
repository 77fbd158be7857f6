#include "LocalLinks.h"

#include <algorithm>
#include <unordered_map>

#include "common/PathHelpers.h"

namespace zentrel::scan {

namespace {

struct IdentityHash {
    std::size_t operator()(const platform::FileIdentity& identity) const {
        return std::hash<std::uint64_t>()(identity.inode * 31 + identity.device);
    }
};

}  // namespace

void LocalLinks::Clear() {
    m_start.clear();
    m_linkedFolders.clear();
    m_startAncestors.clear();
    m_startAncestorsKnown = false;
    m_identities.clear();
    m_linkedFiles.clear();
}

bool LocalLinks::LoopsBack(const std::string& folder, const platform::FileIdentity& target) {
    // The folders the listing came down through, from folder up to the start folder.
    for (std::string above = folder; above.size() >= m_start.size();
         above = common::ParentFolder(above)) {
        if (platform::FolderIdentity(above) == target) return true;
        if (above == m_start) break;
    }
    // The folders above the start folder, up to the root.
    if (!m_startAncestorsKnown) {
        m_startAncestorsKnown = true;
        std::string up = m_start;
        std::optional<platform::FileIdentity> last = platform::FolderIdentity(up);
        for (;;) {
            up += "../";
            const std::optional<platform::FileIdentity> identity = platform::FolderIdentity(up);
            if (!identity || identity == last) break;
            m_startAncestors.push_back(*identity);
            last = identity;
        }
    }
    return std::ranges::find(m_startAncestors, target) != m_startAncestors.end();
}

void LocalLinks::AddFile(std::size_t index, const platform::FileIdentity& identity, bool linked) {
    if (m_identities.size() <= index) m_identities.resize(index + 1);
    m_identities[index] = identity;
    if (linked) m_linkedFiles.push_back(index);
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
        if (linked[i] || found->second == i) representative[i] = found->second;
    }
    return representative;
}

}  // namespace zentrel::scan
