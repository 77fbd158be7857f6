/*
 * Collects topic entries in compact form and merges them back into two parallel lists on demand.
 * Add appends the text to one buffer and records its end, its referrer and the count of list
 * entries before it. Restore walks these records once, so that count must not fall from one Add to
 * the next, and both lists must be equally long.
 */
#include "HeldTopics.h"

#include <iterator>
#include <utility>

namespace zentrel::common {

void HeldTopics::Start(bool holding, bool dropping) {
    Drop();
    m_holding = holding;
    m_dropping = dropping;
    // Drop leaves this count alone, so a new run resets it here.
    m_listed = 0;
}

void HeldTopics::Add(std::size_t before, std::string_view entry, const std::string& from) {
    // Only the last referrer is compared, so a page that comes back after another is stored again.
    if (m_froms.empty() || m_froms.back() != from) m_froms.push_back(from);
    m_text.append(entry);
    m_held.push_back({before, m_text.size(), m_froms.size() - 1});
}

void HeldTopics::Restore(StringList& entries, StringList& froms) {
    if (m_held.empty()) return;
    std::vector<std::string>& items = entries.Items();
    std::vector<std::string>& fromItems = froms.Items();
    std::vector<std::string> mergedItems;
    std::vector<std::string> mergedFroms;
    mergedItems.reserve(items.size() + m_held.size());
    mergedFroms.reserve(items.size() + m_held.size());
    std::size_t next = 0;
    std::size_t textStart = 0;
    for (const Held& held : m_held) {
        // With x, y in the list and p, q both held at before = 1, the result is x, p, q, y: the
        // loop moves x ahead of p and does nothing for q.
        for (; next < held.before; ++next) {
            mergedItems.push_back(std::move(items[next]));
            mergedFroms.push_back(std::move(fromItems[next]));
        }
        mergedItems.emplace_back(m_text, textStart, held.textEnd - textStart);
        // Copied rather than moved, since several held entries can share one referrer.
        mergedFroms.push_back(m_froms[held.from]);
        textStart = held.textEnd;
    }
    const auto rest = static_cast<std::ptrdiff_t>(next);
    std::move(items.begin() + rest, items.end(), std::back_inserter(mergedItems));
    std::move(fromItems.begin() + rest, fromItems.end(), std::back_inserter(mergedFroms));
    items = std::move(mergedItems);
    fromItems = std::move(mergedFroms);
    Drop();
}

void HeldTopics::Drop() {
    m_held = {};
    m_text = {};
    m_froms = {};
}

}  // namespace zentrel::common
