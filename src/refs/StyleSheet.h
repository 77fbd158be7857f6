#pragma once

#include <string_view>
#include <vector>

namespace zentrel::refs {

/// Appends to targets the targets of url(...) (quoted or not) and of @import "..." in a
/// stylesheet, in text order, as views into css. Comments and other strings are passed over.
void StyleSheetTargets(std::string_view css, std::vector<std::string_view>& targets);

}  // namespace zentrel::refs
