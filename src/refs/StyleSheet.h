#pragma once

#include <string>
#include <vector>

namespace zentrel::refs {

/// The targets of url(...) (quoted or not) and of @import "..." in a stylesheet, in text order.
/// Comments and other strings are passed over.
std::vector<std::string> StyleSheetTargets(const std::string& css);

}  // namespace zentrel::refs
