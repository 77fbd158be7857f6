/*
 * Caches resolver outcomes under a place number and the value as written. SetPlace turns the
 * current place into a number, and Find and Add both work under that number, so it has to be
 * called before them. Add appends text to one shared buffer and records offsets in an entry; the
 * hash table leads Find back to the entry, from which the text is put together again.
 */
#include "ResolutionMemo.h"

#include <algorithm>
#include <limits>

#include "common/PathIndex.h"

namespace zentrel::refs {

namespace {
// Entries hold 32-bit offsets into m_bytes, so the buffer must not grow past what they can
// address.
constexpr std::size_t kBufferLimit = std::numeric_limits<std::uint32_t>::max();
}  // namespace

void ResolutionMemo::SetPlace(const FilingPlace& place) {
    // Asked for every value: the same page keeps its place without a lookup.
    if (!m_contexts.empty() && m_place == place) return;
    m_place.Assign(place);
    // A new place is numbered by the count of places known before it: the first gets 0, the second
    // 1. A place met again gets its old number back, so its earlier entries are found again.
    auto known = m_contexts.find(m_place.Key());
    if (known == m_contexts.end()) {
        known =
            m_contexts.emplace(m_place.Key(), static_cast<std::uint32_t>(m_contexts.size())).first;
    }
    m_context = known->second;
}

std::uint32_t ResolutionMemo::KeyHash(std::string_view value) const {
    // The place number is mixed in so that one value under two places hashes differently. A
    // collision does no harm, since Find also compares the context and the exact bytes.
    const std::size_t hash = common::PathKeyRules{}(value) ^ (m_context * 0x9E3779B97F4A7C15ULL);
    return static_cast<std::uint32_t>(hash >> 32);
}

std::optional<FilingOutcome> ResolutionMemo::Find(std::string_view value) {
    const long found = m_slots.Find(KeyHash(value), [&](std::size_t at) {
        const Entry& entry = m_entries[at];
        return entry.context == m_context && Text(entry.valueAt, entry.valueSize) == value;
    });
    if (found < 0) return std::nullopt;
    const Entry& entry = m_entries[static_cast<std::size_t>(found)];
    std::string_view text = Text(entry.textAt, entry.textSize);
    if (entry.prefix > 0) {
        // The matching context means that the current directory is the one whose prefix Add left
        // out. The joined text lives in m_found, which a later hit of this kind overwrites; with
        // no prefix the view points into m_bytes, which Add may move.
        m_found.assign(m_place.View().directory.substr(0, entry.prefix)).append(text);
        text = m_found;
    }
    return FilingOutcome{entry.reference, text, entry.textHash, m_listNames[entry.listName]};
}

void ResolutionMemo::Add(std::string_view value, const FilingOutcome& outcome) {
    // Most entries begin with the page's directory: that part is not stored again.
    const std::string_view directory = m_place.View().directory;
    // With directory "/site/docs/" and text "/site/docs/a.html", prefix is 11 and rest is
    // "a.html".
    const std::size_t prefix = outcome.text.starts_with(directory) ? directory.size() : 0;
    const std::string_view rest = outcome.text.substr(prefix);
    constexpr std::size_t kSizeLimit = std::numeric_limits<std::uint16_t>::max();
    // Sizes are kept in 16 bits, so a longer piece is not cached and Find simply misses it. The
    // buffer test counts rest in full, even if it turns out to share the value's bytes.
    if (m_bytes.size() + value.size() + rest.size() > kBufferLimit || value.size() > kSizeLimit ||
        rest.size() > kSizeLimit || prefix > kSizeLimit) {
        return;
    }
    // List names are compared as pointers, not as text.
    const auto name = static_cast<std::size_t>(
        std::find(m_listNames.begin(), m_listNames.end(), outcome.listName) - m_listNames.begin());
    if (name == m_listNames.size()) {
        // The index must fit in 8 bits, so 256 names can be held. Leaving here, before m_bytes is
        // touched, keeps the buffer free of bytes that no entry uses.
        if (name > std::numeric_limits<std::uint8_t>::max()) return;
        m_listNames.push_back(outcome.listName);
    }
    Entry entry;
    entry.valueAt = static_cast<std::uint32_t>(m_bytes.size());
    entry.valueSize = static_cast<std::uint16_t>(value.size());
    m_bytes += value;
    // The rest is mostly the end of the value as written: "a.html" filed as directory + "a.html".
    if (value.ends_with(rest)) {
        // For "./a.html" stored at 100 with rest "a.html", textAt is 100 + 8 - 6 = 102. An empty
        // rest also lands here, with size 0.
        entry.textAt = entry.valueAt + static_cast<std::uint32_t>(value.size() - rest.size());
    } else {
        entry.textAt = static_cast<std::uint32_t>(m_bytes.size());
        m_bytes += rest;
    }
    entry.textSize = static_cast<std::uint16_t>(rest.size());
    entry.prefix = static_cast<std::uint16_t>(prefix);
    entry.context = m_context;
    entry.reference = outcome.reference;
    entry.textHash = outcome.textHash;
    entry.listName = static_cast<std::uint8_t>(name);
    m_entries.push_back(entry);
    m_slots.Add(m_entries.size() - 1, KeyHash(value));
}

void ResolutionMemo::Clear() { *this = ResolutionMemo(); }

}  // namespace zentrel::refs
