#include "ReferencePairIndex.h"

#include <algorithm>

#include "PathIndex.h"

namespace zentrel::common {

namespace {
constexpr std::size_t kMinimumSlots = 16;
}

std::size_t ReferencePairIndex::SideHash(std::string_view text) { return PathKeyRules{}(text); }

std::uint32_t ReferencePairIndex::Hash(std::size_t entryHash, std::size_t fromHash) {
    const std::size_t pair = entryHash ^ (fromHash + 0x9E3779B97F4A7C15ULL + (entryHash << 6));
    return static_cast<std::uint32_t>(pair >> 32);
}

bool ReferencePairIndex::Contains(std::string_view entry, std::string_view from,
                                  std::uint32_t hash) const {
    if (m_count == 0) return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.position == 0) return false;
        const std::size_t position = slot.position - 1;
        if (slot.hash == hash && position < m_entries.Count() && m_entries[position] == entry &&
            m_froms[position] == from) {
            return true;
        }
    }
}

void ReferencePairIndex::Add(std::size_t position, std::uint32_t hash) {
    if (m_hashes.size() <= position) m_hashes.resize(position + 1);
    m_hashes[position] = hash;
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    Insert({static_cast<std::uint32_t>(position + 1), m_hashes[position]});
    ++m_count;
}

void ReferencePairIndex::Insert(Slot slot) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = slot.hash & mask;
    while (m_slots[at].position != 0) at = (at + 1) & mask;
    m_slots[at] = slot;
}

void ReferencePairIndex::Grow() {
    std::vector<Slot> old(std::max(kMinimumSlots, m_slots.size() * 2));
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.position != 0) Insert(slot);
    }
}

std::size_t ReferencePairIndex::SlotOf(std::size_t position) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = m_hashes[position] & mask;
    while (m_slots[at].position != position + 1) at = (at + 1) & mask;
    return at;
}

void ReferencePairIndex::Remove(std::size_t position) {
    // Linear probing: the entries after the hole that could not have sat before it move up.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = SlotOf(position);
    for (std::size_t at = (hole + 1) & mask; m_slots[at].position != 0; at = (at + 1) & mask) {
        const std::size_t home = m_slots[at].hash & mask;
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            m_slots[hole] = m_slots[at];
            hole = at;
        }
    }
    m_slots[hole] = {};
    --m_count;
}

void ReferencePairIndex::Move(std::size_t from, std::size_t to) {
    m_slots[SlotOf(from)].position = static_cast<std::uint32_t>(to + 1);
    m_hashes[to] = m_hashes[from];
}

void ReferencePairIndex::Erase(std::size_t first, std::size_t last) {
    // No slot holds a position in the cut: each was forgotten or moved below it.
    const auto cut = static_cast<std::uint32_t>(last - first);
    for (Slot& slot : m_slots) {
        if (slot.position > last) slot.position -= cut;
    }
    const auto begin = m_hashes.begin();
    m_hashes.erase(begin + static_cast<std::ptrdiff_t>(first),
                   begin + static_cast<std::ptrdiff_t>(std::min(last, m_hashes.size())));
}

void ReferencePairIndex::Clear() {
    m_slots.clear();
    m_hashes.clear();
    m_count = 0;
}

}  // namespace zentrel::common
