/*
 * Judges the fragment references that the crawl gathered, once the anchors of the pages are known.
 * A reference to a scanned page that has no such anchor is filed in the invalid lists with a
 * reason. When it points into its own page, its pair is remembered and afterwards taken out of the
 * ignored lists, so that it is not reported in both.
 */
#include <string>
#include <unordered_set>

#include "Analysis.h"
#include "ListCompaction.h"
#include "RunMessages.h"

namespace zentrel::scan {

namespace {

// The line break keeps the two parts apart: "ab" from "c" and "a" from "bc" would otherwise give
// the same key.
std::string PairKey(const std::string& entry, const std::string& from) {
    return entry + '\n' + from;
}

}  // namespace

void CheckFragments(RunContext& context, const refs::PageAnchors& anchors) {
    common::Program& program = context.program;
    if (program.options.CHECK_FRAGMENTS != 1) return;
    context.view.InitializeThinking("Checking Anchors");
    const auto& references = anchors.References();
    // Topic references that name no anchor leave the ignored lists for the invalid ones.
    std::unordered_set<std::string> movedTopics;
    for (std::size_t i = 0; i < references.size() && !context.Stopped(); ++i) {
        context.view.UpdateThinking(static_cast<int>(i), static_cast<int>(references.size()));
        const refs::FragmentReference& reference = references[i];
        // A page that was not scanned (missing, not HTML, not reached) has no anchors to judge.
        if (!anchors.Scanned(reference.page) || anchors.Lands(reference.page, reference.fragment)) {
            continue;
        }
        program.InvalidReferences.Append(reference.target);
        program.InvalidReferencesFrom.Append(reference.from);
        // The reason is keyed by target alone, so a later reference to the same target overwrites
        // it, while the two lists above get a row for each reference.
        program.InvalidReasons[reference.target] =
            std::string(kNoAnchorReason) + "\"" + reference.fragment + "\"";
        context.messages.MessageHandler(true, "Added Invalid Reference(4) " + reference.target);
        context.messages.CheckListMaximum(program.InvalidReferences, "Invalid References List");
        context.messages.CheckListMaximum(program.InvalidReferencesFrom,
                                          "Invalid References From List");
        if (reference.samePage) movedTopics.insert(PairKey(reference.target, reference.from));
    }
    if (movedTopics.empty()) return;
    // Reached after a stop as well, since the loop may already have filed some topics as invalid.
    CompactPair(context, program.IgnoredReferences, program.IgnoredReferencesFrom,
                {.pollsStop = false, .showsProgress = false},
                [&](const std::string& entry, const std::string& from, std::size_t) {
                    return movedTopics.contains(PairKey(entry, from));
                });
}

}  // namespace zentrel::scan
