#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "StringList.h"

namespace zentrel::common {

/// Topic references ("#..." targets) on their way into IgnoredReferences, held in one buffer
/// instead of as two strings each: a finished run drops them all again, and on a large site
/// they are most of the ignored list. Where the drop does not happen (IGNORE_TOPICS off, a
/// stopped or failed run) they are put back, each where it would have stood.
class HeldTopics {
public:
    /// Starts a run; holding is on only where dropping them posts nothing and nothing reads
    /// them before the drop; dropping: a finished run drops them (IGNORE_TOPICS).
    void Start(bool holding, bool dropping = false);
    bool Holds(std::string_view entry) const {
        return m_holding && !entry.empty() && entry.front() == '#';
    }
    /// Holds one back; before is the count of entries the list holds now.
    void Add(std::size_t before, std::string_view entry, const std::string& from);
    std::size_t Count() const { return m_held.size(); }
    /// Notes an entry filed in the list itself rather than held.
    void Listed(std::string_view entry) {
        if (m_dropping && !entry.empty() && entry.front() == '#') ++m_listed;
    }
    /// How many of the count entries of the list count towards the list maximum: the topics
    /// that a finished run drops do not.
    std::size_t Counted(std::size_t count) const { return count > m_listed ? count - m_listed : 0; }
    /// Puts every held entry back in place in the two lists.
    void Restore(StringList& entries, StringList& froms);
    /// Forgets the held entries: the lists are what dropping them would leave.
    void Drop();

private:
    struct Held {
        std::size_t before;   // entries of the list that come before it
        std::size_t textEnd;  // end of its text in m_text; it starts where the one before ends
        std::size_t from;     // its referrer in m_froms
    };

    bool m_holding = false;
    bool m_dropping = false;
    /// Topics filed in the list while they are not held.
    std::size_t m_listed = 0;
    std::vector<Held> m_held;
    std::string m_text;
    // The referrers in order; a page's topics share one.
    std::vector<std::string> m_froms;
};

}  // namespace zentrel::common
