#include "PathIndex.h"

#include <cstdint>

namespace zentrel::common {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::size_t PathKeyRules::operator()(std::string_view text) const {
    if (!ignoreCase) return std::hash<std::string_view>{}(text);
    // FNV-1a over the upper-cased bytes.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(Upper(c));
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

bool PathKeyRules::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

void PathIndex::Reset(bool ignoreCase) {
    const PathKeyRules rules{ignoreCase};
    m_first = decltype(m_first)(0, rules, rules);
}

void PathIndex::Build(const StringList& list, bool ignoreCase) {
    Reset(ignoreCase);
    m_first.reserve(list.Count());
    for (std::size_t i = 0; i < list.Count(); ++i) Add(list[i], i);
}

void PathIndex::Add(const std::string& entry, std::size_t index) {
    m_first.try_emplace(entry, index);
}

long PathIndex::Find(const std::string& text) const {
    auto it = m_first.find(std::string_view(text));
    return it == m_first.end() ? -1 : static_cast<long>(it->second);
}

}  // namespace zentrel::common
