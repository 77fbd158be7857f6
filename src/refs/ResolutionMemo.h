#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/HashSlots.h"
#include "refs/Filing.h"

namespace zentrel::refs {

/// A cache in front of the resolver on the run's thread: the outcomes a run has filed, by
/// their place and the value as written. Each text is stored once, in one buffer; the table
/// holds positions and hashes.
class ResolutionMemo {
public:
    /// The place that the next lookups and additions are for.
    void SetPlace(const FilingPlace& place);
    /// The outcome kept for value; its text lasts until the next call.
    std::optional<FilingOutcome> Find(std::string_view value);
    /// Keeps the outcome of value; nothing when the buffer would pass its limit.
    void Add(std::string_view value, const FilingOutcome& outcome);
    void Clear();

private:
    /// One outcome. Its text is the first prefix bytes of the place's directory, then
    /// textSize bytes at textAt, most often within the value itself.
    struct Entry {
        std::uint32_t valueAt = 0;
        std::uint32_t textAt = 0;
        std::uint32_t context = 0;
        std::uint16_t valueSize = 0;
        std::uint16_t textSize = 0;
        std::uint16_t prefix = 0;
        bool reference = false;
        /// Where in m_listNames its list name is.
        std::uint8_t listName = 0;
        std::size_t textHash = 0;
    };
    std::uint32_t KeyHash(std::string_view value) const;
    std::string_view Text(std::uint32_t at, std::uint32_t size) const {
        return std::string_view(m_bytes).substr(at, size);
    }

    /// The places met, each by its key, numbered.
    std::unordered_map<std::string, std::uint32_t> m_contexts;
    KeptPlace m_place;
    std::uint32_t m_context = 0;
    /// The few list names the outcomes name.
    std::vector<const char*> m_listNames;
    std::string m_bytes;
    /// The text of the outcome last found, when it is built from two parts.
    std::string m_found;
    std::vector<Entry> m_entries;
    /// The entries by key; a run meets thousands, so the table starts large.
    common::HashSlots m_slots{1024};
};

}  // namespace zentrel::refs
