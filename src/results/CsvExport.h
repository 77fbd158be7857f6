#pragma once

#include <initializer_list>
#include <ostream>
#include <string_view>

#include "common/Program.h"
#include "results/ResultLists.h"

namespace zentrel::results {

/// One CSV record (RFC 4180): a field is quoted when it holds a comma, a quote or a line
/// break, quotes doubled; CR LF after the record. Bytes are written as they are.
void WriteCsvRecord(std::ostream& out, std::initializer_list<std::string_view> fields);
/// A whole result list as CSV: the header record, then every entry (pairs as two fields).
void WriteCsvList(std::ostream& out, const common::Program& program, const ResultList& list);

}  // namespace zentrel::results
