#pragma once

#include <ostream>

#include "CheckOptions.h"
#include "RunFindings.h"
#include "common/Program.h"

namespace zentrel::cli {

/// A job summary in Markdown: the totals, then each kind of new finding as a table.
void WriteMarkdown(std::ostream& out, const common::Program& program, const CheckOptions& options,
                   const JudgedFindings& judged);
/// SARIF 2.1.0: one result per new finding, with its rule, its file and, for a reference, the
/// referring page as its location.
void WriteSarif(std::ostream& out, const CheckOptions& options, const JudgedFindings& judged);
/// GitHub workflow commands: "::error file=...,title=...::message" per new finding, an
/// error for the rules --fail-on names, else a warning.
void WriteGithub(std::ostream& out, const CheckOptions& options, const JudgedFindings& judged);

}  // namespace zentrel::cli
