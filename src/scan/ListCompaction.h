#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "RunContext.h"
#include "common/StringList.h"

namespace zentrel::scan {

/// How a removal walk over an index-parallel pair behaves.
struct CompactionRules {
    /// The walk ends as soon as AbortFlag is set; the entries not yet examined stay.
    bool pollsStop = false;
    /// UpdateThinking at the top of every pass, with the index and count the walk would see.
    bool showsProgress = false;
};

/// The loop "for i while i < count: remove entry i from both lists and examine the same index
/// again, or advance i" as one compaction pass. remove(entry, from, original index) decides
/// and may act (messages, moves); it sees every entry before anything after it moves.
template <typename Remove>
void CompactPair(RunContext& context, common::StringList& list, common::StringList& from,
                 CompactionRules rules, Remove remove) {
    auto& entries = list.Items();
    auto& froms = from.Items();
    const std::size_t count = entries.size();
    std::size_t kept = 0;
    std::size_t next = 0;
    for (; next < count; ++next) {
        if (rules.pollsStop && context.Stopped()) break;
        if (rules.showsProgress) {
            context.view.UpdateThinking(static_cast<int>(kept),
                                        static_cast<int>(count - (next - kept)));
            // A stop seen during the pass ends the comparison before any match.
            if (rules.pollsStop && context.Stopped()) break;
        }
        if (remove(entries[next], froms[next], next)) continue;
        if (kept != next) {
            entries[kept] = std::move(entries[next]);
            froms[kept] = std::move(froms[next]);
        }
        ++kept;
    }
    if (kept == next) return;
    std::move(entries.begin() + static_cast<std::ptrdiff_t>(next), entries.end(),
              entries.begin() + static_cast<std::ptrdiff_t>(kept));
    std::move(froms.begin() + static_cast<std::ptrdiff_t>(next), froms.end(),
              froms.begin() + static_cast<std::ptrdiff_t>(kept));
    entries.resize(count - (next - kept));
    froms.resize(count - (next - kept));
}

}  // namespace zentrel::scan
