#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Exclusions.h"
#include "HeldTopics.h"
#include "ProgramOptions.h"
#include "ReferencePairIndex.h"
#include "RunState.h"
#include "SiteProfile.h"
#include "StringList.h"

namespace zentrel::common {

/// Message and DebugList keep the newest this many entries.
inline constexpr std::size_t kVisibleListEntries = 51;

/// The start of the reason of an invalid reference whose page has no such anchor.
inline constexpr const char* kNoAnchorReason = "no anchor ";

/// Everything program-wide: settings, profile, run state, setting lists and result lists.
/// Passed by reference; every test builds a fresh one.
struct Program {
    ProgramOptions options;
    SiteProfile profile;
    /// References, files and folders the run leaves out (the command line's).
    Exclusions exclusions;
    RunState state;

    // Setting lists (filled by SetDefaults / ReadConfigurations).
    StringList lstFileMasks;
    StringList lstCodeMask;
    StringList lstImageMask;
    StringList lstMultimediaMask;
    StringList lstDocumentMask;
    StringList lstArchiveMask;
    StringList lstCheckCommand;
    StringList lstMakeAddition;
    StringList lstCheckHTML;

    // Hidden result lists; pairs stay index-parallel.
    StringList DirectoryList;
    StringList FileList;
    StringList FileSizes;
    StringList ReferenceList;
    StringList ReferenceListFrom;
    StringList InvalidReferences;
    StringList InvalidReferencesFrom;
    StringList IgnoredReferences;
    StringList IgnoredReferencesFrom;
    StringList UnusedList;
    /// Files that only scripts name (what they import, or a runtime's chunk whose name parts
    /// they hold): not unused, and not references either.
    StringList ScriptNamedFiles;
    StringList DuplicateList;
    StringList GetFileList;
    /// Kept in step with ReferenceList/ReferenceListFrom by AppendReference and the crawl.
    ReferencePairIndex referencePairs{ReferenceList, ReferenceListFrom};
    /// Topic references the crawl filed as ignored but keeps out of the two lists for now.
    HeldTopics heldTopics;
    /// ReferenceList entries that the crawl has removed but not closed up yet.
    std::size_t referenceGap = 0;
    /// Why an entry of InvalidReferences is invalid, where the run knows more than "not
    /// found": a web address's final status or transfer error, a missing anchor.
    std::unordered_map<std::string, std::string> InvalidReasons;
    /// Why an ignored reference is ignored, where a run says (outside the checked folder, an
    /// opaque base), by the entry's text.
    std::unordered_map<std::string, std::string> IgnoredReasons;

    // Visible lists: the run messages and the host trace.
    VisibleStringList Message;
    VisibleStringList DebugList;
    /// Guards Message and DebugList: the window reads them while a run posts.
    mutable std::mutex visibleListsMutex;

    /// The data folder: settings, profiles, log, print file.
    std::filesystem::path dataFolder;
    /// Read-only assets (wave files, help file).
    std::filesystem::path assetFolder;

    /// The size at which a result list ends the run.
    std::size_t ListMaximum() const { return static_cast<std::size_t>(options.LIST_MAXIMUM); }
    /// Full path of a file in the data folder.
    std::filesystem::path ProgramFile(const std::string& name) const { return dataFolder / name; }

    /// Appends to ReferenceList and ReferenceListFrom and keeps the pair index.
    void AppendReference(const std::string& entry, const std::string& from) {
        AppendReference(entry, from, ReferencePairIndex::PairHash(entry, from));
    }
    /// The same, the pair's hash in the index being known.
    void AppendReference(std::string_view entry, std::string_view from, std::uint32_t hash);
    /// The number of entries ReferenceList holds once the crawl's removals are closed up.
    std::size_t ReferenceCount() const { return ReferenceList.Count() - referenceGap; }
    /// Empties both reference lists and the pair index.
    void ClearReferences();
};

}  // namespace zentrel::common
