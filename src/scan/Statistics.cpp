#include <string>

#include "Analysis.h"
#include "ListingLine.h"
#include "common/NumberText.h"

namespace zentrel::scan {

namespace {

double SizeValue(const std::string& sizeEntry) {
    return common::LeadingNumber(SizeField(sizeEntry));
}

}  // namespace

void ComputeStatistics(RunContext& context) {
    common::Program& program = context.program;
    common::RunState& state = program.state;
    for (const auto& entry : program.FileSizes.Items()) state.TotalFileBytes += SizeValue(entry);
    for (const auto& unused : program.UnusedList.Items()) {
        const long index = context.indexes.filesExact.Find(unused);
        if (index >= 0 && static_cast<std::size_t>(index) < program.FileSizes.Count()) {
            state.TotalUnusedBytes += SizeValue(program.FileSizes[static_cast<std::size_t>(index)]);
        }
    }
    state.HaveStats = true;
}

}  // namespace zentrel::scan
