#include <string>
#include <unordered_set>
#include <vector>

#include "Analysis.h"
#include "ListingLine.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"
#include "refs/PathParser.h"

namespace zentrel::scan {

void FindDuplicateFiles(RunContext& context) {
    common::Program& program = context.program;
    if (program.profile.CHECK_DUPES == 0) return;
    context.messages.MessageHandler(false, "Checking For Duplicate Files");
    context.view.InitializeThinking("Checking for Duplicate Files");
    const std::size_t count = program.FileList.Count();
    // One file that links list under several names is no duplicate of itself: only the
    // name that stands for it takes part.
    const std::vector<std::size_t> standsFor = context.indexes.links.Representatives(count);
    // A file is a duplicate when a later file has its upper-cased name and its size.
    std::vector<bool> followed(count);
    {
        std::unordered_set<std::string> later;
        later.reserve(count);
        refs::PathParser parser;
        for (std::size_t i = count; i-- > 0;) {
            if (!standsFor.empty() && standsFor[i] != i) continue;
            parser.FileSpec(program.FileList[i]);
            std::string key(SizeField(program.FileSizes[i], program.FileList[i]));
            key += '/';
            key += common::UpperCase(parser.FileName());
            followed[i] = !later.insert(std::move(key)).second;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        context.view.UpdateThinking(static_cast<int>(i), static_cast<int>(count));
        if (followed[i]) program.DuplicateList.Append(program.FileList[i]);
    }
    context.view.RemoveThinking();
}

}  // namespace zentrel::scan
