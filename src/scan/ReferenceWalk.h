#pragma once

#include <cstddef>

#include "common/Program.h"

namespace zentrel::scan {

/// Walks ReferenceList in order while the crawl drops entries from it. A dropped entry leaves a
/// gap that travels with the walk and is closed once at the end, so a drop costs O(1) instead
/// of shifting the rest of the list; Program::ReferenceCount sees the list as if closed up.
class ReferenceWalk {
public:
    explicit ReferenceWalk(common::Program& program) : m_program(program) {}
    /// Closes the gap, also when the crawl ends by an exception.
    ~ReferenceWalk();
    ReferenceWalk(const ReferenceWalk&) = delete;
    ReferenceWalk& operator=(const ReferenceWalk&) = delete;

    /// True while the walk has an entry to examine.
    bool HasEntry() const { return m_read < m_program.ReferenceList.Count(); }
    /// Where the current entry sits in ReferenceList and ReferenceListFrom.
    std::size_t Position() const { return m_read; }
    /// Keeps the current entry and moves on to the next.
    void Keep();
    /// Drops the current entry (and its pair count); the next entry is examined next.
    void Drop();

private:
    common::Program& m_program;
    std::size_t m_read = 0;   // the entry being examined
    std::size_t m_write = 0;  // where the next kept entry belongs
};

}  // namespace zentrel::scan
