#include "ResolutionMemo.h"

#include <algorithm>
#include <limits>

#include "common/PathIndex.h"

namespace zentrel::refs {

namespace {
constexpr std::size_t kMinimumSlots = 1024;
constexpr std::size_t kBufferLimit = std::numeric_limits<std::uint32_t>::max();
}  // namespace

void ResolutionMemo::SetContext(std::string_view directory, std::string_view base) {
    // Asked for every value: the same page keeps its context without a lookup.
    if (!m_contexts.empty() && directory == m_directory && base == m_base) return;
    m_directory.assign(directory);
    m_base.assign(base);
    // No directory holds a line end that would make two keys equal.
    m_contextKey.assign(directory).append(1, '\n').append(base);
    auto known = m_contexts.find(m_contextKey);
    if (known == m_contexts.end()) {
        known =
            m_contexts.emplace(m_contextKey, static_cast<std::uint32_t>(m_contexts.size())).first;
    }
    m_context = known->second;
}

std::uint32_t ResolutionMemo::KeyHash(std::string_view value) const {
    const std::size_t hash = common::PathKeyRules{}(value) ^ (m_context * 0x9E3779B97F4A7C15ULL);
    return static_cast<std::uint32_t>(hash >> 32);
}

std::optional<FilingOutcome> ResolutionMemo::Find(std::string_view value) {
    if (m_entries.empty()) return std::nullopt;
    const std::uint32_t hash = KeyHash(value);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.entry == 0) return std::nullopt;
        if (slot.hash != hash) continue;
        const Entry& entry = m_entries[slot.entry - 1];
        if (entry.context != m_context || Text(entry.valueAt, entry.valueSize) != value) continue;
        std::string_view text = Text(entry.textAt, entry.textSize);
        if (entry.prefix > 0) {
            m_found.assign(m_directory, 0, entry.prefix).append(text);
            text = m_found;
        }
        return FilingOutcome{entry.reference, text, entry.textHash, m_listNames[entry.listName]};
    }
}

void ResolutionMemo::Add(std::string_view value, const FilingOutcome& outcome) {
    // Most entries begin with the page's directory: that part is not stored again.
    const std::size_t prefix = outcome.text.starts_with(m_directory) ? m_directory.size() : 0;
    const std::string_view rest = outcome.text.substr(prefix);
    constexpr std::size_t kSizeLimit = std::numeric_limits<std::uint16_t>::max();
    if (m_bytes.size() + value.size() + rest.size() > kBufferLimit || value.size() > kSizeLimit ||
        rest.size() > kSizeLimit || prefix > kSizeLimit) {
        return;
    }
    const auto name = static_cast<std::size_t>(
        std::find(m_listNames.begin(), m_listNames.end(), outcome.listName) - m_listNames.begin());
    if (name == m_listNames.size()) {
        if (name > std::numeric_limits<std::uint8_t>::max()) return;
        m_listNames.push_back(outcome.listName);
    }
    if ((m_entries.size() + 1) * 2 > m_slots.size()) Grow();
    Entry entry;
    entry.valueAt = static_cast<std::uint32_t>(m_bytes.size());
    entry.valueSize = static_cast<std::uint16_t>(value.size());
    m_bytes += value;
    // The rest is mostly the end of the value as written: "a.html" filed as directory + "a.html".
    if (value.ends_with(rest)) {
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
    const std::uint32_t hash = KeyHash(value);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    while (m_slots[at].entry != 0) at = (at + 1) & mask;
    m_slots[at] = {static_cast<std::uint32_t>(m_entries.size()), hash};
}

void ResolutionMemo::Grow() {
    std::vector<Slot> old(std::max(kMinimumSlots, m_slots.size() * 2));
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].entry != 0) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void ResolutionMemo::Clear() { *this = ResolutionMemo(); }

}  // namespace zentrel::refs
