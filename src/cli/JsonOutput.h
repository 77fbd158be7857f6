#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"
#include "scan/ScanEngine.h"

namespace zentrel::cli {

/// Writes the run to out as one JSON object, as it is built: "outcome", "messages", "lists"
/// (keyed by the hidden lists' names; FileSizes as path and size), "totals" and "name_bytes"
/// (docs/report-schema.json). A string that is not UTF-8 has U+FFFD for each byte that is no
/// part of a UTF-8 character, and its exact bytes in hex under "name_bytes", by the name of
/// its array and its index there.
/// Appends text as a JSON string literal, quotes included: UTF-8 as it is, every byte that is
/// no part of a UTF-8 character as U+FFFD. False when such a byte was replaced.
bool AppendJsonString(std::string& out, std::string_view text);

void WriteJson(std::ostream& stream, const common::Program& program, scan::RunOutcome outcome,
               const std::vector<std::string>& messages);

}  // namespace zentrel::cli
