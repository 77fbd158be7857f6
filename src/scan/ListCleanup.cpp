#include <string_view>
#include <unordered_set>
#include <vector>

#include "Analysis.h"
#include "ListCompaction.h"
#include "RunMessages.h"

namespace zentrel::scan {

void RemoveTopicReferences(RunContext& context) {
    common::Program& program = context.program;
    context.view.InitializeThinking("Checking Topic References");
    // Held topics go without a walk, unless each is to be named in a message.
    if (context.messages.DetailsWritten()) {
        program.heldTopics.Restore(program.IgnoredReferences, program.IgnoredReferencesFrom);
    } else {
        program.heldTopics.Drop();
    }
    CompactPair(context, program.IgnoredReferences, program.IgnoredReferencesFrom,
                {.pollsStop = false, .showsProgress = true},
                [&](const std::string& entry, const std::string&, std::size_t) {
                    if (entry.empty() || entry.front() != '#') return false;
                    context.messages.Detail([&] { return "Removed Topic Reference :" + entry; });
                    return true;
                });
}

void RemoveCgiReferences(RunContext& context) {
    common::Program& program = context.program;
    context.view.InitializeThinking("Checking for CGI Files");
    CompactPair(context, program.IgnoredReferences, program.IgnoredReferencesFrom,
                {.pollsStop = false, .showsProgress = true},
                [](const std::string& entry, const std::string&, std::size_t) {
                    return entry.find(".CGI") != std::string::npos ||
                           entry.find(".cgi") != std::string::npos;
                });
}

void RemoveDuplicateEntries(RunContext& context, common::StringList& list,
                            common::StringList& from) {
    // An entry goes when an equal one follows it: earlier survivors have no equal left, so
    // the walk that compares each entry with all others keeps the last of every group.
    const auto& entries = list.Items();
    const auto& froms = from.Items();
    const auto& reasons = context.program.InvalidReasons;
    std::vector<bool> followed(entries.size());
    {
        std::unordered_set<std::string_view> seen;
        seen.reserve(entries.size());
        // A missing anchor is one per referring page: the text says where it was written.
        std::unordered_set<std::string> seenOnPage;
        for (std::size_t i = entries.size(); i-- > 0;) {
            const auto reason = reasons.find(entries[i]);
            if (&list == &context.program.InvalidReferences && reason != reasons.end() &&
                reason->second.starts_with(kNoAnchorReason)) {
                followed[i] = !seenOnPage.insert(entries[i] + '\n' + froms[i]).second;
            } else {
                followed[i] = !seen.insert(entries[i]).second;
            }
        }
    }
    CompactPair(context, list, from, {.pollsStop = true, .showsProgress = true},
                [&](const std::string&, const std::string&, std::size_t index) {
                    return static_cast<bool>(followed[index]);
                });
}

}  // namespace zentrel::scan
