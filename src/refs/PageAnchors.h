#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/PathIndex.h"

namespace zentrel::refs {

/// A reference that names an anchor: page.html#name, or #name within its own page.
struct FragmentReference {
    /// The page as the reference lists name it.
    std::string page;
    /// The text after the "#", as written.
    std::string fragment;
    /// The reference as written, which a missing anchor files as invalid.
    std::string target;
    /// The referring file.
    std::string from;
    /// True for #name: the reference sits in the ignored lists as a topic.
    bool samePage = false;
};

/// The anchors of the pages a run scanned (every id, and the names of the elements that may
/// carry one), and the references that name an anchor, for the check after the crawl. Pages
/// are compared as IGNORECASE says, anchors exactly.
class PageAnchors {
public:
    explicit PageAnchors(bool ignoreCase);

    /// A page is being scanned: it has anchors now, if only none.
    void StartPage(const std::string& page);
    void AddAnchor(const std::string& page, std::string_view name);
    /// Remembers a reference; the same one from the same file once.
    void AddReference(FragmentReference reference);

    /// True when page was scanned: only then can its anchors be judged.
    bool Scanned(const std::string& page) const;
    /// True when the fragment lands on the page: empty, "top", or an anchor's name as written
    /// or percent-decoded.
    bool Lands(const std::string& page, const std::string& fragment) const;
    const std::vector<FragmentReference>& References() const { return m_references; }

private:
    common::PathKeyRules m_pageRules;
    std::unordered_map<std::string, std::unordered_set<std::string>, common::PathKeyRules,
                       common::PathKeyRules>
        m_anchors;
    std::vector<FragmentReference> m_references;
    std::unordered_set<std::string> m_seen;
};

}  // namespace zentrel::refs
