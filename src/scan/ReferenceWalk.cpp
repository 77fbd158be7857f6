/*
 * Compacts two parallel reference lists in place while a crawl decides which entries survive.
 * Entries between the write and read positions are the gap: kept ones move down across it, and the
 * destructor erases what remains.
 */
#include "ReferenceWalk.h"

#include <utility>

namespace zentrel::scan {

namespace {

void CloseGap(common::StringList& list, std::size_t from, std::size_t to) {
    auto& items = list.Items();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from),
                items.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

ReferenceWalk::~ReferenceWalk() {
    if (m_write == m_read) return;
    CloseGap(m_program.ReferenceList, m_write, m_read);
    CloseGap(m_program.ReferenceListFrom, m_write, m_read);
    m_program.referencePairs.Erase(m_write, m_read);
    m_program.referenceGap = 0;
}

void ReferenceWalk::Keep() {
    // From A, B, C with B dropped, read is 2 and write is 1, so keeping C moves it to index 1; the
    // destructor then erases index 2.
    if (m_write != m_read) {
        auto& entries = m_program.ReferenceList.Items();
        auto& froms = m_program.ReferenceListFrom.Items();
        entries[m_write] = std::move(entries[m_read]);
        froms[m_write] = std::move(froms[m_read]);
        m_program.referencePairs.Move(m_read, m_write);
    }
    ++m_read;
    ++m_write;
}

void ReferenceWalk::Drop() {
    m_program.referencePairs.Remove(m_read);
    ++m_read;
    ++m_program.referenceGap;
}

}  // namespace zentrel::scan
