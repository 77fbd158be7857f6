#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PathIndex.h"
#include "common/Program.h"
#include "refs/Filing.h"

namespace zentrel::refs {

/// The indexes a resolver looks names up in: FileList by IGNORECASE and exactly, DirectoryList
/// by IGNORECASE. Built once the directory scan is done and read-only from then on.
struct SiteIndexes {
    common::PathIndex files;
    common::PathIndex filesExact;
    common::PathIndex directories;
    /// The file indexes used: these, or ones the scan keeps and lends.
    const common::PathIndex* filesUsed = &files;
    const common::PathIndex* filesExactUsed = &filesExact;
    /// The listed name of a folder reached under another name (a link), or nothing.
    std::function<std::string(const std::string&)> listedFolder;
};

/// What one reference comes to, decided before anything is filed, with the buffers that
/// deciding it uses; one per thread, reused from value to value.
struct Resolution {
    FilingOutcome outcome;
    /// The buffer behind outcome.text.
    std::string text;
    /// Shown before the ignored target when detail messages are on; empty for none.
    const char* messagePrefix = "";
    /// Why the target is ignored, where the lists show it (the ignored list's reason column);
    /// empty for none.
    const char* reason = "";
    /// The detail messages of the decision, in order (only while DEBUG is on).
    std::vector<std::string> details;
    /// A reference to an anchor to remember (CHECK_FRAGMENTS): on the referring page itself,
    /// or on the entry filed.
    bool notesFragment = false;
    bool samePage = false;
    std::string fragment;
    /// A map file to read once the reference is filed.
    bool readsMap = false;
    std::string mapDirectory;
    std::string mapFile;
    /// The value as resolved, joined to the page's base when it has one.
    std::string_view target;
    std::string joined;
    /// Scratch of the resolution.
    std::string path;
    std::string indexKey;

    Resolution() = default;
    // outcome.text points into text: a copy would point into the original.
    Resolution(const Resolution&) = delete;
    Resolution& operator=(const Resolution&) = delete;
    Resolution(Resolution&&) = delete;
    Resolution& operator=(Resolution&&) = delete;
    ~Resolution() = default;
    void Ignore(std::string_view ignored, const char* listName, const char* prefix);
    /// text is the entry to file.
    void Filed();
};

/// Decides how a reference is filed, from its place, the settings and the site's indexes; it
/// changes nothing, so read-ahead workers and the run's thread use one resolver at once. The
/// settings, FileList and DirectoryList must not change while it is in use.
class ReferenceResolver {
public:
    ReferenceResolver(const common::Program& program, const SiteIndexes& indexes)
        : m_program(program), m_indexes(indexes) {}

    /// Resolves a value found in a page (joined to place's base when there is one).
    void ResolveValue(const FilingPlace& place, std::string_view value,
                      Resolution& resolution) const;
    /// Resolves a reference given as its directory part, its file part and as written.
    void Resolve(const FilingPlace& place, std::string_view targetDirectory,
                 std::string_view targetFile, std::string_view target,
                 Resolution& resolution) const;
    /// Ignores the reference resolved when an exclusion pattern is found in it as written, as
    /// joined to the base or as resolved, or a path pattern matches the file it names.
    void Exclude(const FilingPlace& place, std::string_view written, Resolution& resolution) const;
    /// Resolves a target that begins with "../" against curDir; false when it cannot climb.
    bool ClimbFrom(std::string_view curDir, std::string_view target, std::string& resolved) const;
    /// True when detail messages are written, so they are worth building.
    bool Detailed() const { return m_program.options.DEBUG == 1; }

private:
    /// A "../" target that ClimbFrom leaves unresolved but whose result lies inside the start
    /// directory (a host rooted at "/": ../a.gif from /products/ is /a.gif) resolves all the
    /// same: UPPER_LEVELS governs only climbs above the start directory.
    bool InsideStartDirectory(const FilingPlace& place, std::string_view target,
                              std::string& resolved) const;
    /// Replaces entry by the index page of the directory it names, if it names one that has.
    void IndexPage(std::string& entry, std::string_view startDirectory, std::string& key) const;
    bool CheckFragments() const { return m_program.options.CHECK_FRAGMENTS == 1; }

    const common::Program& m_program;
    const SiteIndexes& m_indexes;
};

}  // namespace zentrel::refs
