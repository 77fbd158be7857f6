#pragma once

#include <array>
#include <filesystem>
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

/// The index page of a local folder, chosen among its files as above; nullopt with the reason
/// ("folder: why") when it has none or cannot be listed.
std::optional<std::string> FolderIndexPage(const std::filesystem::path& folder, bool ignoreCase,
                                           std::string& problem);

}  // namespace zentrel::refs
