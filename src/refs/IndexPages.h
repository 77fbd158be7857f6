#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::refs {

/// The pages that stand for a directory, in the order they are tried.
inline constexpr std::array<const char*, 4> kIndexPages = {"index.html", "index.htm",
                                                           "default.html", "default.htm"};

/// The index page among a folder's file names (sorted in byte order, as a listing gives them):
/// the first name equal to the first index page that the folder holds, compared as IGNORECASE
/// says. nullopt when the folder holds none.
std::optional<std::string> ChooseIndexPage(const std::vector<std::string>& fileNames,
                                           bool ignoreCase);

}  // namespace zentrel::refs
