#pragma once

#include "CliSupport.h"

namespace zentrel::cli {

/// "zentrel-cli profile show NAME": the profile's records without its password.
/// argv[0] is "profile".
int RunProfileShow(const GlobalOptions& global, int argc, char** argv);

}  // namespace zentrel::cli
