#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Program.h"

namespace zentrel::results {

/// What a folder holds by the run's lists.
struct FolderContents {
    /// Every listed file below the folder, in list order.
    std::vector<std::string> files;
    /// The listed folders below it, each before the folder that holds it.
    std::vector<std::string> folders;
    /// The pages among the files that the site uses (they are not on the unused list).
    std::vector<std::string> usedPages;
    bool Empty() const { return files.empty() && folders.empty(); }
};

/// The contents of folder (a path ending with "/"); nothing for any other target.
FolderContents ContentsOf(const common::Program& program, const std::string& target);

/// What Delete of a target says first: the question, or why it is refused.
struct DeleteCheck {
    /// "Delete " target "?", and for a folder that still holds files how many and that none is
    /// a used page.
    std::string question;
    /// Set instead of the question when the folder holds a page the site uses, naming it.
    std::string refusal;
};
DeleteCheck CheckDelete(const common::Program& program, const std::string& target);

/// Removes one path (a folder's path ends with "/"); RunError on failure.
using Remover = std::function<void(const std::string& path)>;

/// What a folder's delete did.
struct FolderDeleted {
    /// What was deleted, and what failed.
    std::string message;
    /// The paths deleted, in order.
    std::vector<std::string> paths;
};

/// Deletes the folder's files, then the folders below it and the folder itself through remove,
/// stopping at the first failure.
FolderDeleted DeleteFolderTree(const std::string& folder, const FolderContents& contents,
                               const Remover& remove);

}  // namespace zentrel::results
