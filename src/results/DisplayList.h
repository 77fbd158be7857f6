#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/RunServices.h"
#include "platform/RunView.h"
#include "results/ResultLists.h"

namespace zentrel::results {

/// What the result view shows for one choice of the three selectors.
struct DisplayResult {
    /// One header (full width) or two (half the width each).
    std::vector<std::string> headers;
    /// Shown rows in order; the second text is empty for one-column lists.
    std::vector<std::array<std::string, 2>> rows;
    /// The Frame2 caption, e.g. "Host File Listing (340 Files In 1,234,567 Bytes)".
    std::string caption;
    /// Whether the list takes the sort choice (the rest keep the order they were found in).
    bool sortable = false;
};

/// Builds the rows, headers and caption for the selector texts. nullopt when displayText is
/// none of the seven items (the view and caption stay as they are). Progress goes to progress
/// ("Building List", "Sorting"); a truncated list calls services.ReportListMaximum("Results List").
/// The hidden lists are only read.
std::optional<DisplayResult> DisplayList(const common::Program& program,
                                         const std::string& displayText,
                                         const std::string& maskText, const std::string& sortText,
                                         platform::ProgressView& progress,
                                         platform::RunServices& services);

}  // namespace zentrel::results
