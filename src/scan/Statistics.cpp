/*
 * Adds up file sizes into two running totals, one over the whole file list and one over the unused
 * files, then flags the statistics as present.
 */
#include <string>

#include "Analysis.h"
#include "ListingLine.h"
#include "common/NumberText.h"

namespace zentrel::scan {

namespace {

double SizeValue(const common::Program& program, std::size_t index) {
    return common::LeadingNumber(SizeField(program.FileSizes[index], program.FileList[index]));
}

}  // namespace

void ComputeStatistics(RunContext& context) {
    common::Program& program = context.program;
    common::RunState& state = program.state;
    for (std::size_t i = 0; i < program.FileSizes.Count(); ++i) {
        state.TotalFileBytes += SizeValue(program, i);
    }
    for (const auto& unused : program.UnusedList.Items()) {
        // An unused entry that is not found, or whose index lies past the end of FileSizes, adds
        // nothing.
        const long index = context.indexes.filesExact.Find(unused);
        if (index >= 0 && static_cast<std::size_t>(index) < program.FileSizes.Count()) {
            state.TotalUnusedBytes += SizeValue(program, static_cast<std::size_t>(index));
        }
    }
    state.HaveStats = true;
}

}  // namespace zentrel::scan
