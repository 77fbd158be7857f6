#pragma once

#include <cstddef>
#include <string>

namespace zentrel::refs {

/// Length of the URI scheme with its ":" at the start of text (a letter, then letters, digits,
/// "+", "-" or ".", at least two characters before the colon), or 0 when there is none.
std::size_t SchemeLength(const std::string& text);
/// Cuts path at its first "#" or "?"; true when something was cut.
bool CutFragmentAndQuery(std::string& path);
/// Decodes %XX escapes; an invalid escape stays as written.
std::string PercentDecode(const std::string& path);
/// Drops "./" groups and collapses "name/../" pairs. "../" groups that climb above the top
/// stay, unless dropAboveTop is set or the path begins with "/" (the top is then the root).
std::string RemoveDotSegments(const std::string& path, bool dropAboveTop);

}  // namespace zentrel::refs
