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

/// The one rule for a folder's index page: the first of kIndexPages that the folder holds, the
/// file of exactly that name first, then (ignoreCase) one named so in another case. find(name,
/// exact) answers the folder's file of that name as an optional, or nullopt.
template <typename Find>
auto PickIndexPage(const Find& find, bool ignoreCase) -> decltype(find("", true)) {
    for (const char* page : kIndexPages) {
        if (auto found = find(page, true)) return found;
        if (ignoreCase) {
            if (auto found = find(page, false)) return found;
        }
    }
    return std::nullopt;
}

/// The index page among a folder's file names (sorted in byte order, as a listing gives them),
/// by PickIndexPage; of case twins in another case, the first. nullopt when it holds none.
std::optional<std::string> ChooseIndexPage(const std::vector<std::string>& fileNames,
                                           bool ignoreCase);

/// The index page of a local folder, chosen among its files as above; nullopt with the reason
/// ("folder: why") when it has none or cannot be listed.
std::optional<std::string> FolderIndexPage(const std::filesystem::path& folder, bool ignoreCase,
                                           std::string& problem);

}  // namespace zentrel::refs
