#pragma once

#include <string>
#include <unordered_map>

#include "StringList.h"

namespace zentrel::common {

/// A hash index beside a StringList: finds the first entry equal to a text, compared exactly
/// or upper-cased on both sides (IGNORECASE), with the result of a walk from the start.
class PathIndex {
public:
    explicit PathIndex(bool ignoreCase = false) : m_ignoreCase(ignoreCase) {}
    /// Indexes every entry of list, replacing what was indexed before.
    void Build(const StringList& list, bool ignoreCase);
    /// Indexes one more entry at position index (a later equal entry never shadows an earlier one).
    void Add(const std::string& entry, std::size_t index);
    void Clear() { m_first.clear(); }
    bool Contains(const std::string& text) const { return m_first.contains(Key(text)); }
    /// Position of the first equal entry, or -1.
    long Find(const std::string& text) const;

private:
    std::string Key(const std::string& text) const;
    bool m_ignoreCase;
    std::unordered_map<std::string, std::size_t> m_first;
};

}  // namespace zentrel::common
