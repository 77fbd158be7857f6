#include <string>
#include <vector>

#include "Analysis.h"
#include "ListCompaction.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"
#include "refs/CheckURL.h"

namespace zentrel::scan {

namespace {

bool IsWebAddress(const std::string& entry) {
    const std::string upper = common::UpperCase(entry);
    return upper.find("HTTP:") != std::string::npos || upper.find("HTTPS:") != std::string::npos;
}

}  // namespace

void CheckWebAddresses(RunContext& context) {
    common::Program& program = context.program;
    if (program.profile.CHECK_URL != 1) return;
    // The addresses are fetched together; the judging below keeps the sequential order.
    std::vector<std::string> addresses;
    for (const auto& entry : program.IgnoredReferences.Items()) {
        if (IsWebAddress(entry)) addresses.push_back(entry);
    }
    if (addresses.empty()) return;
    const std::vector<platform::HttpAnswer> answers = context.http.FetchAll(addresses);
    std::size_t next = 0;
    CompactPair(context, program.IgnoredReferences, program.IgnoredReferencesFrom,
                {.pollsStop = true, .showsProgress = false},
                [&](const std::string& entry, const std::string& from, std::size_t) {
                    if (!IsWebAddress(entry)) return false;
                    const platform::HttpAnswer& answer =
                        next < answers.size() ? answers[next] : platform::HttpAnswer{};
                    ++next;
                    if (!refs::CheckURL(entry, answer, context.messages)) return false;
                    program.AppendReference(entry, from);
                    context.messages.CheckListMaximum(program.ReferenceList, "Reference List");
                    context.messages.CheckListMaximum(program.ReferenceListFrom,
                                                      "Reference From List");
                    return true;
                });
}

}  // namespace zentrel::scan
