#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zentrel::common {

/// Ordered list of byte strings: the program's data container.
class StringList {
public:
    void Append(std::string entry) { m_items.push_back(std::move(entry)); }
    void RemoveAt(std::size_t index) {
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Clear() { m_items.clear(); }
    std::size_t Count() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    const std::string& At(std::size_t index) const { return m_items.at(index); }
    const std::string& operator[](std::size_t index) const { return m_items[index]; }

    /// Direct access for whole-list passes (compaction, sorting).
    std::vector<std::string>& Items() { return m_items; }
    const std::vector<std::string>& Items() const { return m_items; }

private:
    std::vector<std::string> m_items;
};

/// A list shown to the user: it also has a selected entry and a first visible line.
class VisibleStringList : public StringList {
public:
    long Selected() const { return m_selected; }
    void SetSelected(long index) { m_selected = index; }
    long TopIndex() const { return m_topIndex; }
    void SetTopIndex(long index) { m_topIndex = index; }
    const std::string& SelectedText() const { return At(static_cast<std::size_t>(m_selected)); }

private:
    long m_selected = -1;
    long m_topIndex = 0;
};

}  // namespace zentrel::common
