/*
 * Inserts, moves and removes entries in the slot array. Probes start at hash & mask and step on
 * with wrap-around, so the slot counts, the minimum included, must be powers of two, and a free
 * slot must remain to end a search. Removal refills its hole instead of leaving a marker, which
 * keeps the chains whole for Find.
 */
#include "HashSlots.h"

#include <algorithm>
#include <bit>

namespace zentrel::common {

void HashSlots::Add(std::size_t position, std::uint32_t hash) {
    // With 16 slots the eighth entry still fits (8 * 2 = 16); the ninth doubles the table to 32.
    if ((m_count + 1) * 2 > m_slots.size()) Resize(std::max(m_minimum, m_slots.size() * 2));
    Place({static_cast<std::uint32_t>(position + 1), hash});
    ++m_count;
}

void HashSlots::Reserve(std::size_t count) {
    // 20 entries ask for 40 slots, rounded up to 64.
    const std::size_t slots = std::max(m_minimum, std::bit_ceil(count * 2));
    if (slots > m_slots.size()) Resize(slots);
}

void HashSlots::Place(Slot slot) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = slot.hash & mask;
    while (m_slots[at].position != 0) at = (at + 1) & mask;
    m_slots[at] = slot;
}

void HashSlots::Resize(std::size_t slots) {
    std::vector<Slot> old(slots);
    old.swap(m_slots);
    // The mask has changed with the size, so each entry is placed anew.
    for (const Slot& slot : old) {
        if (slot.position != 0) Place(slot);
    }
}

// The position must be held under hash: the loop does not stop at a free slot and would never end
// for an unknown one.
std::size_t HashSlots::SlotOf(std::size_t position, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    while (m_slots[at].position != position + 1) at = (at + 1) & mask;
    return at;
}

void HashSlots::Remove(std::size_t position, std::uint32_t hash) {
    // Linear probing: the entries after the hole that could not have sat before it move up.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = SlotOf(position, hash);
    for (std::size_t at = (hole + 1) & mask; m_slots[at].position != 0; at = (at + 1) & mask) {
        const std::size_t home = m_slots[at].hash & mask;
        // Distances wrap with the table. In 16 slots with the hole at 0, an entry at 1 with home
        // 15 is 2 from home and 1 from the hole, so it moves. With home 1 it stays, since its
        // search would start after slot 0.
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            m_slots[hole] = m_slots[at];
            hole = at;
        }
    }
    m_slots[hole] = {};
    --m_count;
}

void HashSlots::Renumber(std::size_t position, std::uint32_t hash, std::size_t moved) {
    m_slots[SlotOf(position, hash)].position = static_cast<std::uint32_t>(moved + 1);
}

void HashSlots::Erase(std::size_t first, std::size_t last) {
    const auto cut = static_cast<std::uint32_t>(last - first);
    for (Slot& slot : m_slots) {
        // Stored numbers are position + 1, so this picks positions from last on. Cutting 2 to 5
        // turns stored 6 (position 5) into 3 (position 2).
        if (slot.position > last) slot.position -= cut;
    }
}

void HashSlots::Clear() {
    m_slots.clear();
    m_count = 0;
}

}  // namespace zentrel::common
