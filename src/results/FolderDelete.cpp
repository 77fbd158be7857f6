/*
 * Works out from the run's lists what a folder holds, decides whether its delete may be offered,
 * and carries the delete out through a callback. CheckDelete builds on ContentsOf and yields
 * either a refusal or a question. DeleteFolderTree takes contents gathered beforehand and doesn't
 * repeat the check for used pages, so a caller has to run CheckDelete first. Nothing here changes
 * the program's lists; the returned paths tell the caller what is gone.
 */
#include "FolderDelete.h"

#include <algorithm>
#include <unordered_set>

#include "common/PathHelpers.h"
#include "common/RunError.h"

namespace zentrel::results {

namespace {

// The comparison is strict, so a folder is not below itself and DeleteFolderTree removes it just
// once, at the end. Because the parent ends with "/", "/a/bc/x" is not taken as below "/a/b/".
bool Below(const std::string& path, const std::string& parent) {
    return path.size() > parent.size() && path.compare(0, parent.size(), parent) == 0;
}

std::string Files(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace

FolderContents ContentsOf(const common::Program& program, const std::string& target) {
    FolderContents contents;
    if (target.empty() || target.back() != '/') return contents;
    const auto& unused = program.UnusedList.Items();
    const std::unordered_set<std::string> unusedFiles(unused.begin(), unused.end());
    for (const std::string& file : program.FileList.Items()) {
        if (!Below(file, target)) continue;
        contents.files.push_back(file);
        if (common::IsHtmlFile(file, program.lstCheckHTML) && !unusedFiles.contains(file)) {
            contents.usedPages.push_back(file);
        }
    }
    for (const std::string& path : program.DirectoryList.Items()) {
        if (Below(path, target)) contents.folders.push_back(path);
    }
    // A folder's path is longer than the path of the folder that holds it.
    std::stable_sort(
        contents.folders.begin(), contents.folders.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return contents;
}

DeleteCheck CheckDelete(const common::Program& program, const std::string& target) {
    DeleteCheck check;
    const FolderContents contents = ContentsOf(program, target);
    if (!contents.usedPages.empty()) {
        // The list is not empty here, so the subtraction can't wrap; three used pages name the
        // first and add "(and 2 more)".
        const std::size_t more = contents.usedPages.size() - 1;
        check.refusal = target + " is not deleted: it holds " + contents.usedPages.front() +
                        ", a page the site uses" +
                        (more > 0 ? " (and " + std::to_string(more) + " more)" : "") + ".";
        return check;
    }
    check.question = "Delete " + target + "?";
    if (contents.files.empty()) return check;
    check.question += "\n\nThe folder still holds " + Files(contents.files.size()) +
                      ", none of them a page the site uses. Its files are deleted first, then " +
                      "the folder.";
    return check;
}

FolderDeleted DeleteFolderTree(const std::string& folder, const FolderContents& contents,
                               const Remover& remove) {
    FolderDeleted done;
    std::size_t files = 0;
    std::string current;
    try {
        for (const std::string& file : contents.files) {
            // Set before the call, so that the handler can name the path that failed; the path
            // joins done.paths only once remove has returned.
            current = file;
            remove(file);
            done.paths.push_back(file);
            ++files;
        }
        for (const std::string& below : contents.folders) {
            current = below;
            remove(below);
            done.paths.push_back(below);
        }
        current = folder;
        remove(folder);
        done.paths.push_back(folder);
    } catch (const common::RunError& error) {
        // The count covers files only, even when a folder failed: "2 of its 5 files were deleted
        // before". The paths removed up to then stay in the result.
        done.message = folder + " was not deleted: " + current + " could not be deleted (" +
                       error.Description() + "); " + std::to_string(files) + " of its " +
                       Files(contents.files.size()) + " were deleted before.";
        return done;
    }
    done.message = "Deleted " + folder + " and the " + Files(contents.files.size()) + " it held.";
    return done;
}

}  // namespace zentrel::results
