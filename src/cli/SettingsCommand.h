#pragma once

#include <string>

#include "CliSupport.h"

namespace zentrel::cli {

/// "zentrel-cli settings": every --set key with its default, its range and its meaning, one
/// line each. Reads no data folder: the values shown are the built-in ones.
int RunSettings(int argc, char** argv);

/// The --set keys as a list wrapped to the help's width, each line indented by two blanks.
std::string SettingKeyList();

}  // namespace zentrel::cli
