/*
 * Finds a list entry by its text through a hash table of positions, without walking the list.
 * Hashing and comparing both read eight bytes at a time and fold case within the word. Collisions
 * move on to the next slot, and the table stays at most half full, so a search ends at a free
 * slot. The list is referred to, not copied: it must outlive the index, and changing indexed
 * entries calls for a new Build.
 */
#include "PathIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zentrel::common {

namespace {

// Multiplying a byte value by this repeats it in all eight bytes.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

/// The word with every ASCII lower-case letter among its eight bytes made upper case.
std::uint64_t UpperWord(std::uint64_t word) {
    // With the high bits cleared, no sum can carry into the next byte: the largest is 0x7F + 0x1F
    // = 0x9E.
    const std::uint64_t low = word & (0x7F * kOnes);
    const std::uint64_t fromA = low + (0x80 - 'a') * kOnes;      // high bit set where >= 'a'
    const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kOnes;  // high bit set where > 'z'
    // ~word rules out bytes from 0x80 up, which look like letters once their high bit is gone:
    // 0xE1 becomes 0x61.
    const std::uint64_t lower = fromA & ~pastZ & ~word & (0x80 * kOnes);
    // 0x80 shifted by 2 is 0x20, the ASCII case bit: 0x61 becomes 0x41.
    return word & ~(lower >> 2);
}

/// Eight bytes of text from at, zero-padded past its end.
std::uint64_t Word(std::string_view text, std::size_t at) {
    std::uint64_t word = 0;
    // One load: a whole word, or the text's last eight bytes shifted down to its tail. Only
    // a text shorter than a word is gathered byte by byte.
    const std::size_t left = text.size() - at;
    if (left >= 8) {
        std::memcpy(&word, text.data() + at, 8);
        return word;
    }
    // For ten bytes at 8, bytes 2 to 9 are loaded and shifted by 48 bits, leaving bytes 8 and 9.
    // This counts on the first byte in memory being the lowest of the word. at must lie before the
    // end, or the shift would be 64.
    if (text.size() >= 8) {
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        return word >> ((8 - left) * 8);
    }
    for (std::size_t i = text.size(); i > at; --i) {
        word = (word << 8) | static_cast<unsigned char>(text[i - 1]);
    }
    return word;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    // Multiplication carries differences only upward; the shift brings them back to the low bits.
    return hash ^ (hash >> 29);
}

}  // namespace

std::size_t PathKeyRules::operator()(std::string_view text) const {
    // Seeding with the length tells a text from one that only adds zero bytes, which padding would
    // hide.
    std::uint64_t hash = text.size() * 0xC2B2AE3D27D4EB4FULL;
    for (std::size_t at = 0; at < text.size(); at += 8) {
        const std::uint64_t word = Word(text, at);
        // Must fold just as the equality below does, or equal texts could get different hashes.
        hash = Mix(hash, ignoreCase ? UpperWord(word) : word);
    }
    hash ^= hash >> 32;
    return static_cast<std::size_t>(hash * 0xFF51AFD7ED558CCDULL);
}

bool PathKeyRules::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    for (std::size_t at = 0; at < a.size(); at += 8) {
        if (UpperWord(Word(a, at)) != UpperWord(Word(b, at))) return false;
    }
    return true;
}

void PathIndex::Build(const StringList& list, bool ignoreCase) {
    *this = PathIndex(list, ignoreCase);
    // Masking needs a power of two: 100 entries get 256 slots, so Build never has to grow.
    m_slots.resize(std::max<std::size_t>(16, std::bit_ceil(list.Count() * 2)));
    for (std::size_t i = 0; i < list.Count(); ++i) Add(i);
}

void PathIndex::Add(std::size_t index) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    const std::string& entry = (*m_list)[index];
    // The slot keeps this half of the hash, so Grow can place it again without reading the path.
    const auto hash = static_cast<std::uint32_t>(m_rules(entry) >> 32);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.position == 0) {
            slot = {static_cast<std::uint32_t>(index + 1), hash};
            ++m_count;
            return;
        }
        // The earlier position stays, so Find gives the first equal entry as long as entries are
        // added in ascending order.
        if (slot.hash == hash && m_rules((*m_list)[slot.position - 1], entry)) return;
    }
}

long PathIndex::Find(std::string_view text) const {
    // An index never filled may have no slots and no list, so it must return before both are used.
    if (m_count == 0) return -1;
    const auto hash = static_cast<std::uint32_t>(m_rules(text) >> 32);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.position == 0) return -1;
        if (slot.hash == hash && m_rules((*m_list)[slot.position - 1], text)) {
            return static_cast<long>(slot.position) - 1;
        }
    }
}

void PathIndex::Grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, m_slots.size() * 2));
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.position == 0) continue;
        // The entries are known to differ, so a free slot is enough and no texts are compared.
        std::size_t at = slot.hash & mask;
        while (m_slots[at].position != 0) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

}  // namespace zentrel::common
