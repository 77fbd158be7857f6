#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"

namespace zentrel::results {

/// What a finding is; its name is what --fail-on, the baseline and the CI formats call it.
enum class Rule { Invalid, Fragment, Unused, Duplicate };

/// "invalid", "fragments", "unused", "duplicates".
const char* RuleName(Rule rule);

/// One problem a finished run reports: an invalid reference (a missing anchor as Fragment)
/// with its referring page, an unused file, a duplicate file.
struct Finding {
    Rule rule = Rule::Invalid;
    std::string target;
    /// The referring page; empty for a file.
    std::string from;
    /// Why, where the run knows (a web address's status, the missing anchor); else empty.
    std::string reason;
};

/// Every finding of the lists, in list order: the invalid references, the unused files, the
/// duplicate files.
std::vector<Finding> CollectFindings(const common::Program& program);

/// Every path of the result lists (and the keys of their reasons) from the site's root, as
/// the folder of START_PATH; a path outside it and an address stay as they are.
void MakePathsRelative(common::Program& program);

}  // namespace zentrel::results
