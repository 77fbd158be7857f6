#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"

namespace zentrel::results {

/// Writes the results as one self-contained HTML page (no outside assets): the run's outcome
/// and settings, the totals, the seven lists as tables that the page filters and sorts, and
/// the run's messages. Names that are not UTF-8 are shown as Latin-1. Rows are streamed.
void WriteHtmlReport(std::ostream& out, const common::Program& program,
                     const std::vector<std::string>& messages, std::string_view outcome);

/// text with &, <, > and " escaped, as UTF-8; control bytes shown as \xNN.
std::string HtmlText(const std::string& text);

}  // namespace zentrel::results
