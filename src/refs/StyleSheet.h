#pragma once

#include <string_view>
#include <vector>

namespace zentrel::refs {

/// Appends to targets the targets of url(...) (quoted or not), of @import "..." and the plain
/// strings of image-set(...) in a stylesheet, in text order, as views into css. Comments,
/// other strings and strings that a line break ends (which load nothing) are passed over.
void StyleSheetTargets(std::string_view css, std::vector<std::string_view>& targets);

}  // namespace zentrel::refs
