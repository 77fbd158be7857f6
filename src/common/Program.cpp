#include "Program.h"

namespace zentrel::common {

std::string ReferencePairIndex::Key(const std::string& entry, const std::string& from) {
    std::string key;
    key.reserve(entry.size() + from.size() + 8);
    key += std::to_string(entry.size());
    key += ':';
    key += entry;
    key += from;
    return key;
}

bool ReferencePairIndex::Contains(const std::string& entry, const std::string& from) const {
    return m_counts.contains(Key(entry, from));
}

void ReferencePairIndex::Add(const std::string& entry, const std::string& from) {
    ++m_counts[Key(entry, from)];
}

void ReferencePairIndex::Remove(const std::string& entry, const std::string& from) {
    auto it = m_counts.find(Key(entry, from));
    if (it != m_counts.end() && --it->second <= 0) m_counts.erase(it);
}

void Program::AppendReference(const std::string& entry, const std::string& from) {
    ReferenceList.Append(entry);
    ReferenceListFrom.Append(from);
    referencePairs.Add(entry, from);
}

void Program::RemoveReferenceAt(std::size_t index) {
    referencePairs.Remove(ReferenceList.At(index), ReferenceListFrom.At(index));
    ReferenceList.RemoveAt(index);
    ReferenceListFrom.RemoveAt(index);
}

void Program::ClearReferences() {
    ReferenceList.Clear();
    ReferenceListFrom.Clear();
    referencePairs.Clear();
}

}  // namespace zentrel::common
