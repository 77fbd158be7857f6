#pragma once

#include <string>
#include <vector>

#include "common/Program.h"
#include "scan/ScanEngine.h"

namespace zentrel::cli {

/// The run as one JSON object: "outcome", "messages", "lists" (keyed by the hidden lists'
/// names) and "totals". Bytes that are not UTF-8 become the Latin-1 character of that code.
std::string JsonResults(const common::Program& program, scan::RunOutcome outcome,
                        const std::vector<std::string>& messages);
/// text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace zentrel::cli
