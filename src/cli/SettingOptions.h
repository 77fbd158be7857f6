#pragma once

#include <istream>

#include "CheckOptions.h"
#include "common/Program.h"

namespace zentrel::cli {

/// Maps the check command line onto the core's settings, in this order: the profile, the
/// positional START_PATH, every --set through settings::ApplySetting, the password from
/// passwordInput. A relative local START_PATH (no HOST_NAME) is taken from the working folder.
/// UsageError names a missing profile, an unknown key or a bad value.
void ApplySettingOptions(common::Program& program, const CheckOptions& options,
                         std::istream& passwordInput);

}  // namespace zentrel::cli
