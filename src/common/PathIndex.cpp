#include "PathIndex.h"

#include <cstring>

namespace zentrel::common {

namespace {

// Multiplying a byte value by this repeats it in all eight bytes.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

/// How many entries ahead AddFrom fetches slots: about one memory latency's worth of work.
constexpr std::size_t kFetchAhead = 8;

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
    AddFrom(0);
}

std::vector<std::size_t> PathIndex::AddFrom(std::size_t first) {
    const std::size_t last = m_list->Count();
    if (first >= last) return {};
    m_slots.Reserve(m_slots.Count() + (last - first));
    std::vector<std::uint32_t> hashes(last - first);
    for (std::size_t i = first; i < last; ++i) hashes[i - first] = Hash((*m_list)[i]);
    std::vector<std::size_t> notIndexed;
    for (std::size_t i = first; i < last; ++i) {
        if (i + kFetchAhead < last) m_slots.Prefetch(hashes[i + kFetchAhead - first]);
        if (!m_slots.AddNew(i, hashes[i - first], Equals((*m_list)[i]))) notIndexed.push_back(i);
    }
    return notIndexed;
}

bool PathIndex::Add(std::size_t index) {
    const std::string& entry = (*m_list)[index];
    return m_slots.AddNew(index, Hash(entry), Equals(entry));
}

long PathIndex::Find(std::string_view text) const { return m_slots.Find(Hash(text), Equals(text)); }

}  // namespace zentrel::common
