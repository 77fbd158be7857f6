#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "HashSlots.h"
#include "StringList.h"

namespace zentrel::common {

/// A hash index of the (reference, referring file) pairs of two index-parallel lists, so the
/// duplicate test of filing is a lookup instead of a walk. It keeps positions and hashes only:
/// each pair is stored once, in the lists. It follows the crawl, which appends, drops and
/// moves entries; lists reordered after the crawl leave it behind.
class ReferencePairIndex {
public:
    ReferencePairIndex(const StringList& entries, const StringList& froms)
        : m_entries(entries), m_froms(froms) {}

    /// The hash of one side of a pair, so a side met again need not be hashed again.
    static std::size_t SideHash(std::string_view text);
    /// The hash of a pair from the hashes of its sides.
    static std::uint32_t Hash(std::size_t entryHash, std::size_t fromHash);
    /// The hash of a pair.
    static std::uint32_t PairHash(std::string_view entry, std::string_view from) {
        return Hash(SideHash(entry), SideHash(from));
    }

    /// True when some indexed position holds exactly this pair of this hash.
    bool Contains(std::string_view entry, std::string_view from, std::uint32_t hash) const;
    /// Starts fetching where a pair of this hash is looked up, for a lookup soon after.
    void Prefetch(std::uint32_t hash) const { m_slots.Prefetch(hash); }
    /// Indexes the pair of this hash just appended at position.
    void Add(std::size_t position, std::uint32_t hash);
    /// Forgets the pair at position (it is being dropped from the lists).
    void Remove(std::size_t position);
    /// The pair at from has moved to to, a position forgotten before.
    void Move(std::size_t from, std::size_t to);
    /// Positions first to last (exclusive) were cut out of the lists: later pairs moved up.
    void Erase(std::size_t first, std::size_t last);
    void Clear();

private:
    const StringList& m_entries;
    const StringList& m_froms;
    HashSlots m_slots;
    /// The hash of the pair at each position, index-parallel with the lists.
    std::vector<std::uint32_t> m_hashes;
};

}  // namespace zentrel::common
