#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"

namespace zentrel::results {

/// Writes the results as one self-contained HTML page (no outside assets): the run's outcome
/// and settings, the totals, the seven lists as tables that the page filters and sorts, and
/// the run's messages. Rows are streamed. A cell or message whose text is not shown as it is
/// (a name that is not UTF-8, control bytes) has class "bytes" and its exact bytes in hex in
/// data-bytes.
void WriteHtmlReport(std::ostream& out, const common::Program& program,
                     const std::vector<std::string>& messages, std::string_view outcome);

/// text with &, <, > and " escaped; control bytes shown as \xNN and every byte that is no
/// part of a UTF-8 character as U+FFFD.
std::string HtmlText(const std::string& text);

}  // namespace zentrel::results
