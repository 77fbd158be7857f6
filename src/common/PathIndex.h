#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "HashSlots.h"
#include "StringList.h"

namespace zentrel::common {

/// Hash and equality of texts, exact or ASCII case-blind, eight bytes at a time and without
/// building upper-cased copies.
struct PathKeyRules {
    using is_transparent = void;
    bool ignoreCase = false;
    std::size_t operator()(std::string_view text) const;
    bool operator()(std::string_view a, std::string_view b) const;
};

/// A hash index beside a StringList: finds the first entry equal to a text, compared exactly
/// or upper-cased on both sides (IGNORECASE), with the result of a walk from the start. It
/// keeps positions and hashes only: each path is stored once, in the list, and hashed once.
class PathIndex {
public:
    PathIndex() = default;
    PathIndex(const StringList& list, bool ignoreCase) : m_list(&list), m_rules{ignoreCase} {}
    /// Indexes every entry of list, replacing what was indexed before.
    void Build(const StringList& list, bool ignoreCase);
    /// Indexes the list's entry at index; false, and nothing indexed, where an equal entry is
    /// indexed already (a later equal entry never shadows an earlier one).
    bool Add(std::size_t index);
    /// Indexes the list's entries from first on, as Add does one by one, and answers the ones
    /// not indexed. Each slot is fetched ahead of its turn, which a table larger than the
    /// caches needs.
    std::vector<std::size_t> AddFrom(std::size_t first);
    bool Contains(std::string_view text) const { return Find(text) >= 0; }
    /// Position of the first equal entry, or -1.
    long Find(std::string_view text) const;

private:
    std::uint32_t Hash(std::string_view text) const {
        return static_cast<std::uint32_t>(m_rules(text) >> 32);
    }
    /// Whether the entry at a position equals text, for the table's probes.
    auto Equals(std::string_view text) const {
        return [this, text](std::size_t at) { return m_rules((*m_list)[at], text); };
    }

    const StringList* m_list = nullptr;
    PathKeyRules m_rules;
    HashSlots m_slots;
};

}  // namespace zentrel::common
