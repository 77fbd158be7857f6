#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentrel::common {

/// The open-addressed table behind the indexes that keep positions into their lists instead
/// of copies of the texts: slots of (position + 1, hash), linear probing, at most half full.
/// What makes two entries equal is the caller's: each probe asks it about a position.
class HashSlots {
public:
    explicit HashSlots(std::size_t minimumSlots = 16) : m_minimum(minimumSlots) {}

    std::size_t Count() const { return m_count; }
    /// The first position under hash that matches(position) accepts, or -1.
    template <class Matches>
    long Find(std::uint32_t hash, const Matches& matches) const {
        if (m_count == 0) return -1;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = m_slots[at];
            if (slot.position == 0) return -1;
            if (slot.hash == hash && matches(slot.position - 1)) return Position(slot);
        }
    }
    /// Adds position under hash unless matches accepts one there already; true when added.
    template <class Matches>
    bool AddNew(std::size_t position, std::uint32_t hash, const Matches& matches) {
        if (Find(hash, matches) >= 0) return false;
        Add(position, hash);
        return true;
    }
    /// Adds position under hash.
    void Add(std::size_t position, std::uint32_t hash);
    /// Starts fetching the first slot that hash probes, for a Find or Add soon after.
    void Prefetch(std::uint32_t hash) const {
        if (!m_slots.empty()) __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    }
    /// Room for count entries without growing.
    void Reserve(std::size_t count);
    /// Forgets position, held under hash.
    void Remove(std::size_t position, std::uint32_t hash);
    /// position, held under hash, is now known as moved.
    void Renumber(std::size_t position, std::uint32_t hash, std::size_t moved);
    /// Positions first to last (exclusive), none of them held, were cut out of the list: the
    /// later ones move up.
    void Erase(std::size_t first, std::size_t last);
    void Clear();

private:
    struct Slot {
        std::uint32_t position = 0;  // position + 1; 0 is a free slot
        std::uint32_t hash = 0;
    };
    static long Position(const Slot& slot) { return static_cast<long>(slot.position) - 1; }
    /// The slot that holds position under hash.
    std::size_t SlotOf(std::size_t position, std::uint32_t hash) const;
    void Place(Slot slot);
    void Resize(std::size_t slots);

    std::size_t m_minimum;
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

}  // namespace zentrel::common
