/*
 * Decides whether one reference is filed or ignored, and under what text, writing the answer into
 * the caller's Resolution. ResolveValue joins a value to the page's base, splits it into directory
 * and file and passes it to Resolve; Exclude then has the last word and can turn a filed reference
 * into an ignored one. Resolve goes through its cases in a fixed order: other hosts, a leading
 * slash, topics, then the path itself, which is cleaned, anchored and, where it names a directory,
 * replaced by that directory's index page. The site indexes and file lists must be complete before
 * the first call.
 */
#include "ReferenceResolver.h"

#include <optional>

#include "IndexPages.h"
#include "ReferencePath.h"
#include "SiteRoot.h"
#include "common/PathHelpers.h"
#include "common/ReferencePairIndex.h"
#include "refs/PathParser.h"

namespace zentrel::refs {

namespace {

// Both names lead to the same list of ignored targets; they differ in what is reported when that
// list reaches its maximum.
constexpr const char* kPrefixListName = "Ignored References";
constexpr const char* kIgnoredListName = "Ignored References List";
constexpr const char* kTopicMessage = "Ignored because of leading #:";
constexpr const char* kOpaqueBaseReason = "the base address is not hierarchical";

// Matches the two plain spellings and no mixed one: "a.Map" is filed like an ordinary file and not
// read.
bool IsMapFile(std::string_view file) { return file.ends_with(".MAP") || file.ends_with(".map"); }

}  // namespace

// Clears the reason and the fragment and map flags, so a caller that wants one of them sets it
// after this call. text is assigned before outcome, which refers to it.
void Resolution::Ignore(std::string_view ignored, const char* listName, const char* prefix) {
    text.assign(ignored);
    outcome = {false, text, 0, listName};
    messagePrefix = prefix;
    reason = "";
    notesFragment = false;
    readsMap = false;
}

// Call this when text is final: the outcome refers to it and the hash is taken from it now, so a
// later change would leave a hash that does not fit.
void Resolution::Filed() {
    outcome = {true, text, common::ReferencePairIndex::SideHash(text), ""};
    messagePrefix = "";
    reason = "";
}

void ReferenceResolver::ResolveValue(const FilingPlace& place, std::string_view value,
                                     Resolution& resolution) const {
    resolution.target = value;
    if (!place.base.empty()) {
        std::optional<std::string> joined = JoinBase(place.base, value);
        if (!joined) {
            // Resolve, which otherwise empties the details of the previous value, is not reached
            // on this path.
            resolution.details.clear();
            resolution.Ignore(value, kIgnoredListName,
                              "Ignored because the base is not hierarchical:");
            resolution.reason = kOpaqueBaseReason;
            return;
        }
        // Stored before target is set, because target is a view into it and has to stay valid
        // until the reference is filed.
        resolution.joined = std::move(*joined);
        resolution.target = resolution.joined;
    }
    const std::string_view target = resolution.target;
    const std::size_t nameStart = NameStart(target);
    Resolve(place, target.substr(0, nameStart), target.substr(nameStart), target, resolution);
    Exclude(place, value, resolution);
}

// Tries the forms from the text as written to the final entry and stops at the first match. A form
// equal to the one it is compared with is not searched again. On a match the earlier outcome is
// overwritten, along with its fragment and map flags.
void ReferenceResolver::Exclude(const FilingPlace& place, std::string_view written,
                                Resolution& resolution) const {
    const common::Exclusions& exclusions = m_program.exclusions;
    if (exclusions.Empty()) return;
    const char* reason = exclusions.Reference(written);
    if (reason == nullptr && resolution.target != written) {
        reason = exclusions.Reference(resolution.target);
    }
    if (reason == nullptr && resolution.outcome.text != resolution.target) {
        reason = exclusions.Reference(resolution.outcome.text);
    }
    // Path patterns are matched relative to the start directory, and just for filed references,
    // since an ignored one has no entry to name a file.
    if (reason == nullptr && resolution.outcome.reference) {
        reason = exclusions.Path(RelativeToRoot(resolution.outcome.text, place.startDirectory));
    }
    if (reason == nullptr) return;
    resolution.Ignore(resolution.target, kIgnoredListName, "Excluded:");
    // Set after Ignore, which empties the reason.
    resolution.reason = reason;
}

void ReferenceResolver::Resolve(const FilingPlace& place, std::string_view targetDirectory,
                                std::string_view targetFile, std::string_view target,
                                Resolution& resolution) const {
    resolution.details.clear();
    if (Detailed()) {
        resolution.details.push_back(
            "Target Dir: " + std::string(targetDirectory) + " File:" + std::string(targetFile) +
            " Target: " + std::string(target) + " CurDir:" + std::string(place.directory));
    }
    resolution.notesFragment = false;
    resolution.samePage = false;
    resolution.readsMap = false;

    // External references: a configured prefix in the directory part, else any URI scheme.
    std::string_view scheme;
    // The first entry found wins and stands in for the scheme below. The alias prefix is built
    // from it by adding "//", so an entry has to carry its colon for an alias to match.
    for (const auto& entry : m_program.lstMakeAddition.Items()) {
        if (common::UpperContains(targetDirectory, entry)) {
            scheme = entry;
            break;
        }
    }
    if (scheme.empty()) scheme = target.substr(0, SchemeLength(target));
    // A network-path reference (//host/x) names a host just as a scheme does.
    const bool networkPath = scheme.empty() && targetDirectory.starts_with("//");
    bool aliased = false;
    if (!scheme.empty() || networkPath) {
        const std::string& alias = m_program.profile.HOST_ALIAS;
        if (alias.empty()) {
            resolution.Ignore(target, kPrefixListName, "");
            return;
        }
        const std::string prefix = common::UpperCase(std::string(scheme) + "//" + alias + "/");
        if (!common::UpperStartsWith(targetDirectory, prefix)) {
            resolution.Ignore(target, kPrefixListName, "");
            return;
        }
        targetDirectory.remove_prefix(prefix.size());
        if (Detailed()) {
            resolution.details.push_back("Alias Found. New target directory is " +
                                         std::string(targetDirectory));
        }
        aliased = true;
    }

    // Tested after the alias prefix is gone: that prefix includes the slash behind the host, so
    // "a/" from an alias reference passes even at level 0.
    if (m_program.profile.ROOT_LEVEL == 0 && targetDirectory.starts_with("/")) {
        resolution.Ignore(target, kIgnoredListName, "Ignored because of leading /:");
        return;
    }
    // A fragment after a directory part ("cli/#options") names the folder's page, not a topic.
    if (targetFile.starts_with("#") && targetDirectory.empty()) {
        resolution.Ignore(target, kIgnoredListName, kTopicMessage);
        // A topic that the run keeps is judged against its own page.
        if (CheckFragments() && target.starts_with("#") && m_program.profile.IGNORE_TOPICS != 1) {
            // These flags follow Ignore, which clears notesFragment. The topic is still listed as
            // ignored; its fragment is remembered in addition.
            resolution.notesFragment = true;
            resolution.samePage = true;
            resolution.fragment.assign(target.substr(1));
        }
        return;
    }

    // Anchoring follows the directory part as given: map addresses come without one.
    const bool anchored = aliased || targetDirectory.starts_with("/");
    std::string& path = resolution.path;
    path.assign(targetDirectory);
    path.append(targetFile);
    const std::size_t hash = path.find('#');
    const bool fragment = CheckFragments() && hash != std::string::npos;
    // Copied now, because the cut below removes it from path. It is kept as written, without
    // decoding.
    if (fragment) resolution.fragment.assign(path, hash + 1);
    // Cut down to nothing, the reference points into its own page; an alias root is the site.
    if (CutFragmentAndQuery(path) && path.empty() && !aliased) {
        resolution.Ignore(target, kIgnoredListName, kTopicMessage);
        return;
    }
    // Decoding comes after the cut, so "a%23b.gif" becomes the name "a#b.gif" and is not shortened
    // to "a". It comes before the dot segments, so "%2e%2e/" climbs like "../". For an alias the
    // host's root is the top, and climbs above it are dropped.
    path = RemoveDotSegments(PercentDecode(std::move(path)), aliased);

    const std::size_t nameStart = NameStart(path);
    const std::string_view directory = std::string_view(path).substr(0, nameStart);
    const std::string_view file = std::string_view(path).substr(nameStart);
    std::string& entry = resolution.text;
    if (directory.starts_with("../")) {
        // The start directory test gets only what ClimbFrom refuses.
        if (!ClimbFrom(place.directory, path, entry) && !InsideStartDirectory(place, path, entry)) {
            resolution.Ignore(target, kIgnoredListName, "Ignored because of leading ../:");
            return;
        }
    } else if (!targetDirectory.empty() && directory.starts_with(".")) {
        // Map addresses come whole, without a directory part: they are filed under the map's
        // directory as written, so a leading dot there hides nothing.
        resolution.Ignore(target, kIgnoredListName, "Ignored because of leading .:");
        return;
    } else {
        // Root-relative and alias references start at the start directory, others at the
        // page's; without a start directory nothing is re-anchored.
        if (anchored && !place.startDirectory.empty()) {
            // The path's own slash is skipped: the start directory "/site/" and "/a/b.gif" give
            // "/site/a/b.gif".
            entry.assign(place.startDirectory).append(path, path.starts_with("/") ? 1 : 0);
        } else if (aliased) {
            // An alias path belongs to the site, so it is not put under the directory of the page
            // that names it.
            entry.assign(path);
        } else {
            entry.assign(place.directory).append(path);
        }
    }
    // Set this late because the returns above have ignored the reference, and no entry exists
    // there for the fragment to belong to.
    resolution.notesFragment = fragment;
    // A map, reached through "../" or not, is read once the reference is filed.
    if (IsMapFile(file)) {
        resolution.readsMap = true;
        // Taken before IndexPage, which may replace entry. At this point entry still ends with
        // file, so cutting that many characters leaves the map's directory.
        resolution.mapDirectory.assign(entry, 0, entry.size() - file.size());
        resolution.mapFile.assign(file);
    }
    // Has to come before Filed, which hashes the final text.
    IndexPage(entry, place.startDirectory, resolution.indexKey);
    resolution.Filed();
}

// Climbing n levels means ending at slash n + 1 from the right, since the last slash closes curDir
// itself. From "/a/b/c/" with "../../x.gif" the third slash from the end is at position 3, which
// gives "/a/x.gif". resolved is written only on success.
bool ReferenceResolver::ClimbFrom(std::string_view curDir, std::string_view target,
                                  std::string& resolved) const {
    std::size_t levels = 0;
    while (target.compare(levels * 3, 3, "../") == 0) ++levels;
    const std::string_view rest = target.substr(levels * 3);

    std::size_t counted = 0;
    std::size_t position = 0;  // 1-based position of the last slash counted
    for (std::size_t i = curDir.size(); i > 0 && counted < levels + 1; --i) {
        if (curDir[i - 1] == '/') {
            ++counted;
            position = i;
        }
    }
    // Position 1 is the root slash: a climb that ends there is not granted here and depends on
    // UPPER_LEVELS below.
    if (counted == levels + 1 && position > 1) {
        resolved.assign(curDir, 0, position).append(rest);
        return true;
    }
    if (curDir.size() <= 1 || m_program.profile.UPPER_LEVELS != 1) return false;
    // Each climb keeps the directory part of the directory without its last character; the
    // end moves back over curDir once, however deep it is.
    std::size_t end = curDir.size();
    // Stops at the top however many levels are left: from "/a/" with "../../x.gif" the end moves
    // from 3 to 1, and the result is "/x.gif".
    for (std::size_t i = 0; i < levels + 1 && end > 1; ++i) {
        end = NameStart(std::string_view(curDir).substr(0, end - 1));
    }
    resolved.assign(curDir, 0, end).append(rest);
    return true;
}

// Joins first and judges the result. With "docs/" as both page and start directory,
// "../docs/a.gif" has too few slashes to climb, yet it reduces to "docs/a.gif" and is accepted.
bool ReferenceResolver::InsideStartDirectory(const FilingPlace& place, std::string_view target,
                                             std::string& resolved) const {
    if (place.startDirectory.empty()) return false;
    std::string joined = RemoveDotSegments(std::string(place.directory) += target, false);
    // Still climbing, the path has left the start directory, however it is spelled.
    if (joined.starts_with("../") ||
        !common::PathKeyRules{m_program.options.IGNORECASE == 1}(
            std::string_view(joined).substr(0, place.startDirectory.size()),
            place.startDirectory)) {
        return false;
    }
    resolved = std::move(joined);
    return true;
}

// Looks entry up as a directory and, when it has an index page, takes over that page's name. entry
// stays untouched when it names no known directory or no page is found, so calling this for a
// plain file does no harm.
void ReferenceResolver::IndexPage(std::string& entry, std::string_view startDirectory,
                                  std::string& key) const {
    const bool ignoreCase = m_program.options.IGNORECASE == 1;
    key.assign(entry);
    // The lookup is made with a closing slash, so "docs" and "docs/" lead to the same directory.
    if (!key.empty() && key.back() != '/') key += '/';
    std::string_view directory;
    long listed = m_indexes.directories.Find(key);
    if (listed < 0 && m_indexes.listedFolder) {
        key = m_indexes.listedFolder(key);
        listed = m_indexes.directories.Find(key);
    }
    if (listed >= 0) {
        // The view must not refer to key, which is reused below to build the names to try. The
        // start directory is accepted even when DirectoryList does not hold it.
        directory = m_program.DirectoryList.At(static_cast<std::size_t>(listed));
    } else if (common::PathKeyRules{ignoreCase}(key, startDirectory)) {
        directory = startDirectory;
    } else {
        return;
    }
    const std::optional<std::size_t> page = PickIndexPage(
        [&](const char* name, bool exact) -> std::optional<std::size_t> {
            // Each name tried is put behind the directory and looked up; exact selects the index
            // that respects case.
            key.assign(directory).append(name);
            const long found = (exact ? m_indexes.filesExactUsed : m_indexes.filesUsed)->Find(key);
            if (found < 0) return std::nullopt;
            return static_cast<std::size_t>(found);
        },
        ignoreCase);
    // The entry takes the spelling of FileList, not the one built for the lookup.
    if (page) entry = m_program.FileList.At(*page);
}

}  // namespace zentrel::refs
