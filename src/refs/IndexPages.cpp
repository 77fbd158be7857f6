/*
 * Picks the page that stands for a folder. One function searches a given list of names; the other
 * lists a local folder and passes its names to the first, so both keep the order of PickIndexPage.
 */
#include "IndexPages.h"

#include <algorithm>

#include "common/PathIndex.h"
#include "common/RunError.h"
#include "platform/FolderListing.h"

namespace zentrel::refs {

std::optional<std::string> ChooseIndexPage(const std::vector<std::string>& fileNames,
                                           bool ignoreCase) {
    return PickIndexPage(
        [&](const char* page, bool exact) -> std::optional<std::string> {
            // The flag asks for case-blind comparison, hence the negation. With ignoreCase,
            // INDEX.HTML wins over index.htm, because both passes for index.html run before the
            // next name is tried.
            const common::PathKeyRules same{!exact};
            const auto found =
                std::find_if(fileNames.begin(), fileNames.end(),
                             [&](const std::string& name) { return same(name, page); });
            if (found == fileNames.end()) return std::nullopt;
            return *found;
        },
        ignoreCase);
}

std::optional<std::string> FolderIndexPage(const std::filesystem::path& folder, bool ignoreCase,
                                           std::string& problem) {
    std::vector<std::string> names;
    try {
        const std::string path = folder.string();
        for (platform::LocalFile& file :
             platform::ListFolder(platform::OpenFolder(path, path), path).files) {
            names.push_back(std::move(file.name));
        }
    } catch (const common::RunError& error) {
        // Only a RunError becomes a reason here; other exceptions reach the caller. On success
        // problem keeps its earlier text, so judge by the result.
        problem = error.Description();
        return std::nullopt;
    }
    auto page = ChooseIndexPage(names, ignoreCase);
    if (!page) {
        std::string known;
        for (const char* name : kIndexPages) known += std::string(known.empty() ? "" : ", ") + name;
        problem = folder.string() + ": no index page (" + known + ")";
    }
    return page;
}

}  // namespace zentrel::refs
