#pragma once

#include <string>
#include <vector>

#include "common/Program.h"

namespace zentrel::settings {

/// Sets one profile or settings key by its file name (MAX_LEVELS, HOST_NAME, IGNORECASE,
/// LIST_MAXIMUM, ...). Returns an empty string, or the error text naming the key: unknown key,
/// a number outside its range, or USER_PASSWORD (which must not come from a command line).
std::string ApplySetting(common::Program& program, const std::string& key,
                         const std::string& value);
/// Every key ApplySetting accepts, in file order (profile keys, then settings keys).
std::vector<std::string> SettingKeys();

}  // namespace zentrel::settings
