/*
 * Turns a finished run's result lists into one flat vector of findings, and separately rewrites
 * those lists so that their paths start at the site's root. CollectFindings only reads the
 * program, while MakePathsRelative changes it in place. Findings copy the text the lists hold at
 * that moment, so they carry relative paths only if MakePathsRelative ran first.
 */
#include "Findings.h"

#include <unordered_map>

#include "refs/SiteRoot.h"

namespace zentrel::results {

namespace {

void Relative(common::StringList& list, const std::string& root) {
    for (std::string& entry : list.Items()) {
        // An empty root leaves the list alone. With root "/site/", "/site/a.htm" becomes "a.htm".
        if (!root.empty() && entry.starts_with(root)) entry.erase(0, root.size());
    }
}

void RelativeKeys(std::unordered_map<std::string, std::string>& reasons, const std::string& root) {
    std::unordered_map<std::string, std::string> moved;
    for (auto& [entry, reason] : reasons) {
        // Map keys can't be edited in place, so a new map is filled; emplace keeps the first
        // reason if two keys become equal.
        moved.emplace(std::string(refs::RelativeToRoot(entry, root)), std::move(reason));
    }
    reasons = std::move(moved);
}

}  // namespace

const char* RuleName(Rule rule) {
    switch (rule) {
        case Rule::Invalid:
            return "invalid";
        case Rule::Fragment:
            return "fragments";
        case Rule::Unused:
            return "unused";
        case Rule::Duplicate:
            break;
    }
    return "duplicates";
}

std::vector<Finding> CollectFindings(const common::Program& program) {
    std::vector<Finding> findings;
    const auto& invalid = program.InvalidReferences.Items();
    const auto& from = program.InvalidReferencesFrom.Items();
    for (std::size_t i = 0; i < invalid.size(); ++i) {
        Finding& finding = findings.emplace_back();
        finding.target = invalid[i];
        // The lists are paired by position; a shorter page list leaves from empty.
        if (i < from.size()) finding.from = from[i];
        if (const auto reason = program.InvalidReasons.find(invalid[i]);
            reason != program.InvalidReasons.end()) {
            finding.reason = reason->second;
            // The rule starts as Invalid, and only a reason beginning with kNoAnchorReason changes
            // it.
            if (reason->second.starts_with(common::kNoAnchorReason)) finding.rule = Rule::Fragment;
        }
    }
    for (const std::string& file : program.UnusedList.Items()) {
        findings.push_back({Rule::Unused, file, {}, {}});
    }
    for (const std::string& file : program.DuplicateList.Items()) {
        findings.push_back({Rule::Duplicate, file, {}, {}});
    }
    return findings;
}

void MakePathsRelative(common::Program& program) {
    const std::string root = refs::StartDirectory(program);
    for (common::StringList* list :
         {&program.DirectoryList, &program.FileList, &program.FileSizes, &program.ReferenceList,
          &program.ReferenceListFrom, &program.InvalidReferences, &program.InvalidReferencesFrom,
          &program.IgnoredReferences, &program.IgnoredReferencesFrom, &program.UnusedList,
          &program.ScriptNamedFiles, &program.DuplicateList}) {
        Relative(*list, root);
    }
    // CollectFindings looks up InvalidReasons by the target's exact text, so the keys must change
    // along with the lists.
    RelativeKeys(program.InvalidReasons, root);
    RelativeKeys(program.IgnoredReasons, root);
}

}  // namespace zentrel::results
