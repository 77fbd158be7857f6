/*
 * Gathers each page's anchors and the references that name one, then tells whether a fragment
 * lands; a page's key in the map is itself the record that it was scanned, even with no anchors.
 */
#include "PageAnchors.h"

#include "ReferencePath.h"

namespace zentrel::refs {

namespace {

bool IsTop(const std::string& fragment) {
    if (fragment.size() != 3) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(fragment[0]) == 't' && lower(fragment[1]) == 'o' && lower(fragment[2]) == 'p';
}

}  // namespace

PageAnchors::PageAnchors(bool ignoreCase)
    : m_pageRules{ignoreCase}, m_anchors(0, m_pageRules, m_pageRules) {}

// A page started twice keeps the anchors it already has.
void PageAnchors::StartPage(const std::string& page) { m_anchors.try_emplace(page); }

void PageAnchors::AddAnchor(const std::string& page, std::string_view name) {
    m_anchors[page].emplace(name);
}

void PageAnchors::AddReference(FragmentReference reference) {
    std::string key = reference.target;
    // The line feed parts the two texts: without it "ab" + "c" and "a" + "bc" would give one key
    // and the second reference would be lost.
    key += '\n';
    key += reference.from;
    if (!m_seen.insert(std::move(key)).second) return;
    m_references.push_back(std::move(reference));
}

bool PageAnchors::Scanned(const std::string& page) const { return m_anchors.contains(page); }

bool PageAnchors::Lands(const std::string& page, const std::string& fragment) const {
    // A browser scrolls to the top for these even where no element carries the name.
    if (fragment.empty() || IsTop(fragment)) return true;
    const auto anchors = m_anchors.find(page);
    if (anchors == m_anchors.end()) return false;
    // For the fragment "a%20b", the first test finds an anchor spelled just so, the second one
    // named "a b".
    return anchors->second.contains(fragment) || anchors->second.contains(PercentDecode(fragment));
}

}  // namespace zentrel::refs
