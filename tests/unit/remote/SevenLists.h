#pragma once

#include <string>
#include <vector>

#include "common/Program.h"

namespace zentrel::remote_test {

/// The seven result lists of a run, sorted, with the site folder's path taken off, so that a
/// remote and a local run of the same folder compare entry for entry.
struct SevenLists {
    SevenLists(const common::Program& program, const std::string& siteFolder);
    bool operator==(const SevenLists&) const = default;

    std::vector<std::string> directories, files, references, unused, invalid, ignored, duplicates;
};

void PrintTo(const SevenLists& lists, std::ostream* os);

}  // namespace zentrel::remote_test
