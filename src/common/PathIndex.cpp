#include "PathIndex.h"

#include "PathHelpers.h"

namespace zentrel::common {

std::string PathIndex::Key(const std::string& text) const {
    return m_ignoreCase ? UpperCase(text) : text;
}

void PathIndex::Build(const StringList& list, bool ignoreCase) {
    m_ignoreCase = ignoreCase;
    m_first.clear();
    m_first.reserve(list.Count());
    for (std::size_t i = 0; i < list.Count(); ++i) Add(list[i], i);
}

void PathIndex::Add(const std::string& entry, std::size_t index) { m_first.try_emplace(Key(entry), index); }

long PathIndex::Find(const std::string& text) const {
    auto it = m_first.find(Key(text));
    return it == m_first.end() ? -1 : static_cast<long>(it->second);
}

}  // namespace zentrel::common
