#include "PrefiledValues.h"

#include <limits>

namespace zentrel::refs {

void PrefiledValues::Start(const FilingPlace& place) {
    Clear();
    m_started = true;
    m_place.Assign(place);
}

PrefiledValues::Value PrefiledValues::Stored(Action action, std::string_view text) {
    Value value;
    // A page of over 4 GB of texts leaves the rest to the run's thread.
    if (m_texts.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) return value;
    value.action = action;
    value.textAt = static_cast<std::uint32_t>(m_texts.size());
    value.textSize = static_cast<std::uint32_t>(text.size());
    m_texts += text;
    return value;
}

void PrefiledValues::AddReference(std::string_view text, std::size_t textHash) {
    const auto hash = static_cast<std::uint32_t>(textHash >> 32);
    // The page's referring side is the same for all: an equal text makes an equal pair.
    if (m_references.Find(hash, [&](std::size_t at) {
            return m_values[at].textHash == textHash && Text(m_values[at]) == text;
        }) >= 0) {
        m_values.push_back({Action::Skip});
        return;
    }
    Value value = Stored(Action::Reference, text);
    value.textHash = textHash;
    m_values.push_back(value);
    if (value.action == Action::Reference) m_references.Add(m_values.size() - 1, hash);
}

void PrefiledValues::AddIgnored(std::string_view text, const char* listName) {
    Value value = Stored(Action::Ignore, text);
    value.listName = listName;
    m_values.push_back(value);
}

void PrefiledValues::Clear() {
    m_started = false;
    m_place.Assign({});
    m_values.clear();
    m_texts.clear();
    m_references.Clear();
}

}  // namespace zentrel::refs
