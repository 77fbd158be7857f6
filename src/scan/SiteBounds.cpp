/*
 * Explains two kinds of reference that lead out of what a check covers, and words the notices
 * about them. SortOutsideReferences splits invalid references in local mode into existing files
 * outside the start directory and missing ones; CountRootReferencesNotFollowed counts ignored
 * references beginning with / that do name something on the site. Both leave their counts in
 * RunState, where PostSiteBoundsNotices reads them, so it has to run after them.
 */
#include "SiteBounds.h"

#include <filesystem>
#include <system_error>

#include "ListCompaction.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"
#include "common/PathIndex.h"
#include "refs/ReferencePath.h"
#include "refs/SiteRoot.h"

namespace zentrel::scan {

namespace {

constexpr const char* kOutsideReason = "outside the checked folder";
constexpr const char* kMissingReason = "no such file";

/// The longest folder ("/a/b/") that starts both paths.
std::string CommonFolder(const std::string& a, const std::string& b) {
    std::size_t same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
    // The search starts at the last equal character, so a half-matched name is dropped: "/a/bc/"
    // and "/a/bd/" agree on "/a/b", and the last slash in that gives "/a/".
    const std::size_t slash = a.rfind('/', same == 0 ? 0 : same - 1);
    return slash == std::string::npos ? std::string() : a.substr(0, slash + 1);
}

}  // namespace

void SortOutsideReferences(RunContext& context) {
    common::Program& program = context.program;
    common::RunState& state = program.state;
    // Cleared before any early return, so a run that sorts nothing does not post the previous
    // run's notice.
    state.OutsideReferences = 0;
    state.OutsideFolder.clear();
    if (!state.LocalMode) return;
    const std::string start = refs::StartDirectory(program);
    // The root is what comes up to the first slash: "/" for "/home/site/", "C:/" for "C:/site/".
    const std::size_t rootEnd = start.find('/');
    if (start.empty() || rootEnd == std::string::npos) return;
    const common::PathKeyRules same{context.IgnoreCase()};
    std::string folder = start;
    // Returning true takes the pair out of the invalid lists, returning false leaves it there.
    // Entry and referrer are appended together to keep the two ignored lists in step.
    CompactPair(context, program.InvalidReferences, program.InvalidReferencesFrom, {},
                [&](const std::string& entry, const std::string& from, std::size_t) {
                    // Only paths on the start directory's own root, not anchors or addresses
                    // that have their reason already.
                    if (program.InvalidReasons.contains(entry) ||
                        entry.compare(0, rootEnd + 1, start, 0, rootEnd + 1) != 0 ||
                        same(std::string_view(entry).substr(0, start.size()), start)) {
                        return false;
                    }
                    std::error_code error;
                    // The overload with an error code does not throw on a failed lookup but
                    // returns false, so a path that cannot be examined also counts as missing.
                    if (!std::filesystem::exists(entry, error)) {
                        program.InvalidReasons[entry] = kMissingReason;
                        return false;
                    }
                    program.IgnoredReferences.Append(entry);
                    program.IgnoredReferencesFrom.Append(from);
                    program.IgnoredReasons[entry] = kOutsideReason;
                    context.messages.CheckListMaximum(program.IgnoredReferences,
                                                      "Ignored References List");
                    // Starts as the start directory and only gets shorter: "/w/site/" with
                    // "/w/shared/a.css" becomes "/w/".
                    folder = CommonFolder(folder, entry);
                    ++state.OutsideReferences;
                    return true;
                });
    if (state.OutsideReferences > 0) state.OutsideFolder = folder;
}

void CountRootReferencesNotFollowed(RunContext& context) {
    common::Program& program = context.program;
    program.state.RootReferencesNotFollowed = 0;
    if (program.profile.ROOT_LEVEL != 0) return;
    const std::string start = refs::StartDirectory(program);
    common::PathIndex folders;
    bool indexed = false;
    for (const std::string& entry : program.IgnoredReferences.Items()) {
        if (!entry.starts_with("/") || entry.starts_with("//")) continue;
        // The entry's own slash is dropped because start ends with one: "/img/a%20b.png?v=2" under
        // "/w/site/" becomes "/w/site/img/a b.png". The query is cut before decoding, so an
        // encoded question mark stays part of the name.
        std::string path = start + entry.substr(1);
        refs::CutFragmentAndQuery(path);
        path = refs::RemoveDotSegments(refs::PercentDecode(std::move(path)), false);
        // The folder index is built at the first entry that needs it, so a run without such
        // references does not pay for it.
        if (!indexed) {
            folders.Build(program.DirectoryList, context.IgnoreCase());
            indexed = true;
        }
        // A folder may be written without its final slash, so one is added for the lookup. The
        // last test covers a plain "/", which is the start directory itself.
        const bool named = context.indexes.files.Contains(path) ||
                           folders.Contains(path.ends_with("/") ? path : path + "/") ||
                           common::PathKeyRules{context.IgnoreCase()}(path, start);
        if (named) ++program.state.RootReferencesNotFollowed;
    }
}

std::string RootReferencesNotice(const common::RunState& state) {
    return std::to_string(state.RootReferencesNotFollowed) +
           " references begin with / and were not followed (Allow /'s is off): the unused list "
           "may name files they load";
}

std::string OutsideReferencesNotice(const common::RunState& state) {
    return std::to_string(state.OutsideReferences) +
           " references lead to files outside the checked folder (listed as ignored): check from " +
           state.OutsideFolder + " to include them";
}

void PostSiteBoundsNotices(RunContext& context) {
    const common::RunState& state = context.program.state;
    if (state.RootReferencesNotFollowed > 0) {
        context.messages.MessageHandler(false, RootReferencesNotice(state));
    }
    if (state.OutsideReferences > 0) {
        context.messages.MessageHandler(false, OutsideReferencesNotice(state));
    }
}

}  // namespace zentrel::scan
