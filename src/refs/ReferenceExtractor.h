#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PathIndex.h"
#include "common/Program.h"
#include "platform/RunServices.h"
#include "refs/PageAnchors.h"
#include "refs/PageEvent.h"
#include "refs/PageReader.h"
#include "refs/PathParser.h"
#include "refs/PrefiledValues.h"
#include "refs/ResolutionMemo.h"
#include "refs/ScriptNames.h"
#include "refs/SiteScripts.h"

namespace zentrel::refs {

/// Reference extraction for one run: the tag scanner, reference resolution and image maps.
/// The driver sets RunState.CurDir and CurTarget to the page before each ParseFile.
class ReferenceExtractor {
public:
    ReferenceExtractor(common::Program& program, platform::RunServices& services);

    /// Called once the directory scan is complete, before the first page is scanned:
    /// indexes DirectoryList, and FileList for the directory/index-page lookups unless the
    /// caller keeps FileList's indexes itself (by IGNORECASE, and exactly) and lends them.
    /// listedFolder, when given, names the listed folder of a folder that the scan passed
    /// over under another name (a link to it), so a reference through that name finds its
    /// index page.
    void DirectoryScanDone(const common::PathIndex* files = nullptr,
                           const common::PathIndex* filesExact = nullptr,
                           std::function<std::string(const std::string&)> listedFolder = {});

    /// Scans the whole work file as an HTML page.
    void ParseFile();
    /// Reads page and files what it references, CurTarget being the referring page.
    void ScanPage(std::string_view page);
    /// Files the events of one page that a PageReader has read, in their order; with the
    /// values a worker decided for them, when they were decided for this page as it stands.
    void FilePageEvents(const PageEvents& events, const PrefiledValues* prefiled = nullptr);
    /// Readies PrefileValues for the pages of the crawl to come; false when values are not
    /// decided ahead (detail messages tell how each is resolved, as it is filed).
    bool StartPrefiling();
    /// Decides on any thread how the values of the page known as page are filed. Reads only
    /// the settings and the lists, which do not change while pages are crawled.
    void PrefileValues(std::string_view page, const PageEvents& events,
                       PrefiledValues& prefiled) const;
    /// The reader of pages for this run's settings (built on first use).
    const PageReader& Reader();
    /// Scans the whole work file as a stylesheet (url(...) and @import targets).
    void ParseStyleSheet();
    /// Reads the script (or JSON file) that CurTarget names, run by page, for the files that
    /// it names; they are kept off the unused list, and nothing else is filed.
    void ParseScript(const std::string& page);
    /// The same for the script's bytes in hand.
    void ScanScript(std::string_view script, const std::string& page);
    /// The same for what a reading of the script found (ReadScript with Scripts().Parts()).
    void FileScript(const ScriptFindings& findings, const std::string& page);
    /// The files that the scripts read so far name.
    SiteScripts& Scripts();
    /// Classifies and files one reference.
    void MakeAddition(std::string_view targetDirectory, std::string_view targetFile,
                      std::string_view target);
    /// Resolves a target that begins with "../" against CurDir.
    bool ResolveUpperLevels(std::string_view target, std::string& resolved) const;
    /// Sets RunState.BaseURL from HOST_NAME.
    void SetBaseURL();
    /// Fetches and reads an image-map file, filing the address of each region line.
    void ProcessMapFile(const std::string& directory, const std::string& fileName);
    /// Files the address of one region line of a map file.
    void ParseMapEntry(const std::string& directory, const std::string& fileName,
                       const std::string& entry);
    /// The anchors of the pages scanned and the references that name one (CHECK_FRAGMENTS).
    const PageAnchors& Anchors() const { return m_anchors; }

private:
    /// What filing one reference comes to, decided before anything is filed.
    struct Resolution {
        FilingOutcome outcome;
        /// The buffer behind outcome.text.
        std::string text;
        /// Shown before the ignored target when detail messages are on; empty for none.
        const char* messagePrefix = "";
        /// A reference to an anchor to remember (CHECK_FRAGMENTS): on the referring page
        /// itself, or on the entry filed.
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

        Resolution() = default;
        // outcome.text points into text: a copy would point into the original.
        Resolution(const Resolution&) = delete;
        Resolution& operator=(const Resolution&) = delete;
        Resolution(Resolution&&) = delete;
        Resolution& operator=(Resolution&&) = delete;
        ~Resolution() = default;
        void Ignore(std::string_view target, const char* listName, const char* prefix);
        /// text is the entry to file.
        void Filed();
    };

    /// One map file being read: where it is, how far its reading has got, and the CurDir and
    /// CurTarget to put back when it is done.
    struct MapReading {
        std::string directory;
        std::string fileName;
        std::string returnDir;
        std::string returnTarget;
        bool started = false;
        std::string text;
        std::size_t position = 0;
    };
    class MapReadingEnd;

    /// Announces and fetches a map file; false when it is not to be read.
    bool StartMap(MapReading& map);
    /// Ends the reading of the innermost map.
    void FinishMap();
    /// Reads an inline script of the page being filed.
    void FileInlineScript(std::string_view script);
    /// Names the files that findings name: addresses resolved against the script's directory
    /// or page's (with base, for an inline script), and the name parts mentioned.
    void NameScriptFiles(const ScriptFindings& findings, std::string_view scriptDirectory,
                         const std::string& page, const std::string& base);
    /// Splits an address found in a page or stylesheet and hands it to MakeAddition, after
    /// resolving it against the page's base when it has one.
    void FileValue(std::string_view value);
    /// True when detail messages are written, so they are worth building.
    bool Detailed() const { return m_program.options.DEBUG == 1; }
    /// Where a value is resolved from, and the buffers that resolving it uses.
    struct Place {
        std::string_view curDir;
        std::string_view startDirectory;
        std::string path;
        std::string indexKey;
    };
    /// Decides how one reference is filed from place, posting the detail messages of the
    /// decision.
    void Resolve(std::string_view targetDirectory, std::string_view targetFile,
                 std::string_view target, Place& place, Resolution& resolution) const;
    /// Where the run's thread resolves from: CurDir and the start directory.
    Place& PlaceHere();
    /// Resolves value as the page with the base directory base holds it.
    void ResolveValue(std::string_view value, const std::string& base, Place& place,
                      Resolution& resolution) const;
    /// The value in event order that prefiled decided; the run's thread files it.
    void FilePrefiled(const PrefiledValues& prefiled, const PrefiledValues::Value& decided,
                      std::string_view value);
    /// Files what resolution decided for target.
    void Apply(const Resolution& resolution, std::string_view target);
    /// Files an outcome: the ignored target or the reference.
    void FileOutcome(const FilingOutcome& outcome, const char* messagePrefix);
    /// Files target in the ignored lists, after posting messagePrefix + target unless the
    /// prefix is empty.
    void FileIgnored(std::string_view target, const char* listName, const char* messagePrefix);
    /// Files entry in the reference lists unless this page has filed it before; entryHash is
    /// its hash as a side of a reference pair.
    void FileReference(std::string_view entry, std::size_t entryHash);
    /// The hash of CurTarget as the referring side of a pair.
    std::size_t FromHash();
    /// Tests the size of the list just added to against the list maximum.
    void CheckListMaximum(std::size_t count, const char* listName);
    /// Replaces entry by the index page of the directory it names, if it names one that has;
    /// key is a buffer.
    void IndexPage(std::string& entry, std::string_view startDirectory, std::string& key) const;
    /// ResolveUpperLevels from curDir.
    bool ClimbFrom(std::string_view curDir, std::string_view target, std::string& resolved) const;
    /// The directory part of START_PATH as the run uses it.
    const std::string& StartDirectory() const;
    bool SameName(std::string_view a, std::string_view b) const;
    bool CheckFragments() const { return m_program.options.CHECK_FRAGMENTS == 1; }
    /// Remembers a reference to page that names the anchor fragment (CHECK_FRAGMENTS).
    void NoteFragment(const std::string& page, const std::string& fragment, std::string_view target,
                      bool samePage);

    common::Program& m_program;
    platform::RunServices& m_services;
    common::PathIndex m_ownFiles;
    common::PathIndex m_ownFilesExact;
    const common::PathIndex* m_files = &m_ownFiles;
    const common::PathIndex* m_filesExact = &m_ownFilesExact;
    common::PathIndex m_directories;
    std::function<std::string(const std::string&)> m_listedFolder;
    PathParser m_parser;
    /// The outcomes of values filed from pages, used again while nothing they depend on
    /// changes; not used while detail messages are written.
    ResolutionMemo m_memo;
    Resolution m_resolution;
    /// Buffers of the resolution, kept from one reference to the next.
    Place m_place;
    /// The referring page whose hash m_fromHash is.
    std::string m_hashedFrom;
    std::size_t m_fromHash = 0;
    bool m_fromHashed = false;
    std::optional<PageReader> m_reader;
    PageEvents m_events;
    /// The directory part of the base of the page being filed; empty without one.
    std::string m_base;
    /// The map files being read, innermost last.
    std::vector<MapReading> m_maps;
    bool m_readingMaps = false;
    PageAnchors m_anchors;
    SiteScripts m_scripts;
    ScriptFindings m_scriptFindings;
    mutable std::string m_startDirectory;
    mutable std::string m_startDirectoryFor;
    mutable bool m_startDirectoryLocal = false;
    mutable bool m_startDirectoryKnown = false;
    /// Counts the changes of the start directory, which the memo's outcomes depend on.
    mutable std::uint64_t m_startDirectoryChanges = 0;
    std::uint64_t m_memoStartChanges = 0;
    /// The start directory and its count of changes as StartPrefiling found them.
    std::string m_prefileStartDirectory;
    std::uint64_t m_prefileStamp = 0;
};

}  // namespace zentrel::refs
