#pragma once

#include "CliSupport.h"

namespace zentrel::cli {

/// "zentrel-cli check": one run, then the report, the rows of one list or JSON on stdout.
/// argv[0] is "check". Returns the exit status; UsageError for a wrong command line.
int RunCheck(const GlobalOptions& global, int argc, char** argv);

}  // namespace zentrel::cli
