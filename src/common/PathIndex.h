#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "StringList.h"

namespace zentrel::common {

/// Hash and equality of texts, exact or ASCII case-blind, without building upper-cased copies.
struct PathKeyRules {
    using is_transparent = void;
    bool ignoreCase = false;
    std::size_t operator()(std::string_view text) const;
    bool operator()(std::string_view a, std::string_view b) const;
};

/// A hash index beside a StringList: finds the first entry equal to a text, compared exactly
/// or upper-cased on both sides (IGNORECASE), with the result of a walk from the start.
class PathIndex {
public:
    explicit PathIndex(bool ignoreCase = false) { Reset(ignoreCase); }
    /// Indexes every entry of list, replacing what was indexed before.
    void Build(const StringList& list, bool ignoreCase);
    /// Indexes one more entry at position index (a later equal entry never shadows an earlier one).
    void Add(const std::string& entry, std::size_t index);
    void Clear() { m_first.clear(); }
    bool Contains(const std::string& text) const {
        return m_first.contains(std::string_view(text));
    }
    /// Position of the first equal entry, or -1.
    long Find(const std::string& text) const;

private:
    void Reset(bool ignoreCase);
    std::unordered_map<std::string, std::size_t, PathKeyRules, PathKeyRules> m_first;
};

}  // namespace zentrel::common
