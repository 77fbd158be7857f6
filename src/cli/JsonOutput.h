#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/Program.h"
#include "scan/ScanEngine.h"

namespace zentrel::cli {

/// Writes the run to out as one JSON object, as it is built: "outcome", "messages", "lists"
/// (keyed by the hidden lists' names) and "totals". Bytes that are not UTF-8 become the
/// Latin-1 character of that code.
void WriteJson(std::ostream& stream, const common::Program& program, scan::RunOutcome outcome,
               const std::vector<std::string>& messages);
/// text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace zentrel::cli
