#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrel::refs {

/// Length of the URI scheme with its ":" at the start of text (a letter, then letters, digits,
/// "+", "-" or ".", at least two characters before the colon), or 0 when there is none.
std::size_t SchemeLength(std::string_view text);
/// Cuts path at its first "#" or "?"; true when something was cut.
bool CutFragmentAndQuery(std::string& path);
/// Decodes %XX escapes; an invalid escape stays as written.
std::string PercentDecode(std::string path);
/// Drops "./" groups and collapses "name/../" pairs. "../" groups that climb above the top
/// stay, unless dropAboveTop is set or the path begins with "/" (the top is then the root).
std::string RemoveDotSegments(std::string path, bool dropAboveTop);

/// The directory that a base href makes relative references start from: the base up to its
/// last "/" (a bare scheme://host gains one), fragment and query cut; empty when it has none.
std::string BaseDirectory(std::string_view base);
/// value resolved against a base directory as a browser resolves it: relative paths follow
/// the directory, root-relative ones its host (when it names one); addresses with a scheme or
/// a host of their own and in-page topics are kept.
std::string JoinBase(std::string_view baseDirectory, std::string_view value);

}  // namespace zentrel::refs
