#include <string>
#include <unordered_map>
#include <vector>

#include "Analysis.h"
#include "ListCompaction.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"
#include "refs/CheckURL.h"
#include "refs/ReferencePath.h"

namespace zentrel::scan {

namespace {

constexpr std::size_t kNotAsked = static_cast<std::size_t>(-1);

/// http: and https: addresses are asked; mailto:, tel:, javascript:, data: and the rest never.
bool IsWebAddress(const std::string& entry) {
    const std::size_t scheme = refs::SchemeLength(entry);
    if (scheme == 0) return false;
    const std::string name = common::UpperCase(entry.substr(0, scheme));
    return name == "HTTP:" || name == "HTTPS:";
}

/// An address that an --exclude pattern left out is not asked.
bool Excluded(const common::Program& program, const std::string& entry) {
    if (program.exclusions.Empty()) return false;
    const auto reason = program.IgnoredReasons.find(entry);
    return reason != program.IgnoredReasons.end() &&
           common::Exclusions::IsExclusionReason(reason->second);
}

/// The address as the server sees it: a fragment never leaves the browser.
std::string WithoutFragment(const std::string& entry) { return entry.substr(0, entry.find('#')); }

}  // namespace

void CheckWebAddresses(RunContext& context) {
    common::Program& program = context.program;
    if (program.profile.CHECK_URL != 1) return;
    // Every distinct address is asked once, all of them together; the judging below keeps
    // the order of the list.
    const auto& entries = program.IgnoredReferences.Items();
    std::vector<std::string> addresses;
    std::unordered_map<std::string, std::size_t> asked;
    std::vector<std::size_t> answerOf(entries.size(), kNotAsked);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!IsWebAddress(entries[i]) || Excluded(program, entries[i])) continue;
        const auto [at, added] = asked.emplace(WithoutFragment(entries[i]), addresses.size());
        if (added) addresses.push_back(at->first);
        answerOf[i] = at->second;
    }
    if (addresses.empty()) return;
    const std::vector<platform::HttpAnswer> answers =
        context.http.FetchAll(addresses, {.parallel = program.options.URL_PARALLEL});
    RunMessages& messages = context.messages;
    CompactPair(context, program.IgnoredReferences, program.IgnoredReferencesFrom,
                {.pollsStop = true, .showsProgress = false},
                [&](const std::string& entry, const std::string& from, std::size_t index) {
                    if (answerOf[index] == kNotAsked) return false;
                    const platform::HttpAnswer& answer = answers[answerOf[index]];
                    if (refs::CheckURL(entry, answer, messages)) {
                        program.AppendReference(entry, from);
                        messages.CheckListMaximum(program.ReferenceList, "Reference List");
                        messages.CheckListMaximum(program.ReferenceListFrom, "Reference From List");
                        return true;
                    }
                    // A user who asked for the check sees a dead address among the broken links.
                    program.InvalidReferences.Append(entry);
                    program.InvalidReferencesFrom.Append(from);
                    program.InvalidReasons[entry] = refs::CheckFailure(answer);
                    messages.MessageHandler(true, "Added Invalid Reference(3) " + entry);
                    messages.CheckListMaximum(program.InvalidReferences, "Invalid References List");
                    messages.CheckListMaximum(program.InvalidReferencesFrom,
                                              "Invalid References From List");
                    return true;
                });
}

}  // namespace zentrel::scan
