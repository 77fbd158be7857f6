/*
 * Finds a pair by its 32-bit hash in the slots, then confirms it against the lists' text. A stored
 * hash per position lets entries be removed or moved without hashing their text again.
 */
#include "ReferencePairIndex.h"

#include <algorithm>

#include "PathIndex.h"

namespace zentrel::common {

std::size_t ReferencePairIndex::SideHash(std::string_view text) { return PathKeyRules{}(text); }

std::uint32_t ReferencePairIndex::Hash(std::size_t entryHash, std::size_t fromHash) {
    // The sides are mixed unequally, so swapping entry and from generally gives another hash.
    const std::size_t pair = entryHash ^ (fromHash + 0x9E3779B97F4A7C15ULL + (entryHash << 6));
    return static_cast<std::uint32_t>(pair >> 32);
}

bool ReferencePairIndex::Contains(std::string_view entry, std::string_view from,
                                  std::uint32_t hash) const {
    return m_slots.Find(hash, [&](std::size_t position) {
        // Different pairs can share a hash, so both texts decide; the bound check comes first
        // because operator[] does not check.
        return position < m_entries.Count() && m_entries[position] == entry &&
               m_froms[position] == from;
    }) >= 0;
}

void ReferencePairIndex::Add(std::size_t position, std::uint32_t hash) {
    if (m_hashes.size() <= position) m_hashes.resize(position + 1);
    m_hashes[position] = hash;
    m_slots.Add(position, hash);
}

void ReferencePairIndex::Remove(std::size_t position) {
    m_slots.Remove(position, m_hashes[position]);
}

void ReferencePairIndex::Move(std::size_t from, std::size_t to) {
    // The slot is found by its old position and hash, so the hash at from must still be intact
    // here.
    m_slots.Renumber(from, m_hashes[from], to);
    m_hashes[to] = m_hashes[from];
}

void ReferencePairIndex::Erase(std::size_t first, std::size_t last) {
    // No slot holds a position in the cut: each was forgotten or moved below it.
    m_slots.Erase(first, last);
    const auto begin = m_hashes.begin();
    // Clamping last keeps the erase within m_hashes.
    m_hashes.erase(begin + static_cast<std::ptrdiff_t>(first),
                   begin + static_cast<std::ptrdiff_t>(std::min(last, m_hashes.size())));
}

void ReferencePairIndex::Clear() {
    m_slots.Clear();
    m_hashes.clear();
}

}  // namespace zentrel::common
