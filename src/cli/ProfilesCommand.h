#pragma once

#include "CliSupport.h"

namespace zentrel::cli {

/// "zentrel-cli profiles": the names of the site profiles, one a line. argv[0] is "profiles".
int RunProfiles(const GlobalOptions& global, int argc, char** argv);

}  // namespace zentrel::cli
