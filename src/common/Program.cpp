#include "Program.h"

namespace zentrel::common {

std::size_t ReferencePairIndex::PairRules::operator()(const PairView& pair) const {
    const std::hash<std::string_view> hash;
    const std::size_t first = hash(pair.first);
    return first ^ (hash(pair.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

bool ReferencePairIndex::Contains(const std::string& entry, const std::string& from) const {
    return m_counts.contains(PairView(entry, from));
}

void ReferencePairIndex::Add(const std::string& entry, const std::string& from) {
    auto it = m_counts.find(PairView(entry, from));
    if (it == m_counts.end()) it = m_counts.emplace(Pair(entry, from), 0).first;
    ++it->second;
}

void ReferencePairIndex::Remove(const std::string& entry, const std::string& from) {
    auto it = m_counts.find(PairView(entry, from));
    if (it != m_counts.end() && --it->second <= 0) m_counts.erase(it);
}

void Program::AppendReference(const std::string& entry, const std::string& from) {
    ReferenceList.Append(entry);
    ReferenceListFrom.Append(from);
    referencePairs.Add(entry, from);
}

void Program::ClearReferences() {
    ReferenceList.Clear();
    ReferenceListFrom.Clear();
    referencePairs.Clear();
    referenceGap = 0;
}

}  // namespace zentrel::common
