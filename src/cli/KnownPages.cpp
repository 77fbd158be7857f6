/*
 * Counts distinct pages by hashing the HTML entries of ReferenceList; the cursor lets each Update
 * read only what was appended since the previous call.
 */
#include "KnownPages.h"

#include "common/PathHelpers.h"

namespace zentrel::cli {

KnownPages::KnownPages(const common::Program& program)
    : m_program(program), m_rules{program.options.IGNORECASE == 1} {}

void KnownPages::Update() {
    const common::StringList& references = m_program.ReferenceList;
    for (; m_cursor < references.Count(); ++m_cursor) {
        const std::string& entry = references[m_cursor];
        if (common::IsHtmlFile(entry, m_program.lstCheckHTML)) m_hashes.insert(m_rules(entry));
    }
}

}  // namespace zentrel::cli
