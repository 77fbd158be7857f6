#pragma once

#include <string>
#include <string_view>

#include "common/Program.h"

namespace zentrel::refs {

/// The site's root: the folder of START_PATH (with "/" separators in local mode), from which
/// root-relative references start and relative paths are given.
std::string StartDirectory(const common::Program& program);

/// path below root without root ("img/a.gif"); path itself when it does not lie below root.
std::string_view RelativeToRoot(std::string_view path, std::string_view root);

}  // namespace zentrel::refs
