#pragma once

#include <cstddef>
#include <unordered_set>

#include "common/PathIndex.h"
#include "common/Program.h"
#include "platform/RunView.h"

namespace zentrel::cli {

/// The distinct pages a run has come to know: every page that ReferenceList names, counted
/// once (compared as IGNORECASE says) as the crawl files it.
class KnownPages {
public:
    explicit KnownPages(const common::Program& program);
    /// Counts the entries filed since the last call; called before the crawl moves past them.
    void Update();
    std::size_t Count() const { return m_hashes.size(); }

private:
    const common::Program& m_program;
    common::PathKeyRules m_rules;
    std::size_t m_cursor = 0;
    // Hashes only: the paths are in ReferenceList already.
    std::unordered_set<std::size_t> m_hashes;
};

}  // namespace zentrel::cli
