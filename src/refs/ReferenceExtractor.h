#pragma once

#include <cstddef>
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
#include "refs/Prefiler.h"
#include "refs/ReferenceResolver.h"
#include "refs/ResolutionMemo.h"
#include "refs/ScriptNames.h"
#include "refs/SiteScripts.h"

namespace zentrel::refs {

/// The filer of one run, on the run's thread: reads pages, stylesheets and image maps, has
/// each value resolved (by the memo, by the values decided ahead, or by the resolver) and
/// files it in the lists, keeping the held topics, the list maximum, the fragments to check
/// and the maps to read. The driver sets RunState.CurDir and CurTarget to the page before
/// each ParseFile.
class ReferenceExtractor {
public:
    ReferenceExtractor(common::Program& program, platform::RunServices& services);

    /// Called once the directory scan is complete, before the first page is scanned:
    /// indexes DirectoryList, and FileList for the directory/index-page lookups unless the
    /// caller keeps FileList's indexes itself (by IGNORECASE, and exactly) and lends them.
    /// listedFolder, when given, names the listed folder of a folder that the scan passed
    /// over under another name (a link to it), so a reference through that name finds its
    /// index page; it is called on the read-ahead workers too, so it must only read.
    void DirectoryScanDone(const common::PathIndex* files = nullptr,
                           const common::PathIndex* filesExact = nullptr,
                           std::function<std::string(const std::string&)> listedFolder = {});

    /// Scans the page that RetrieveFile fetched last as an HTML page.
    void ParseFile();
    /// Reads page and files what it references, CurTarget being the referring page.
    void ScanPage(std::string_view page);
    /// Files the events of one page that a PageReader has read, in their order; with the
    /// values a worker decided for them, when they were decided for this page as it stands.
    void FilePageEvents(const PageEvents& events, const PrefiledValues* prefiled = nullptr);
    /// What read-ahead workers decide the values of the crawl's pages with; nothing when
    /// values are not decided ahead (detail messages tell how each is resolved, as it is
    /// filed). Lasts as long as this filer.
    const Prefiler* StartPrefiling();
    /// The reader of pages for this run's settings (built on first use).
    const PageReader& Reader();
    /// Scans the file that RetrieveFile fetched last as a stylesheet (url(...) and @import
    /// targets).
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
    /// Files an address found in a page or stylesheet, resolved against the page's base when
    /// it has one: as the memo remembers it, or as the resolver decides.
    void FileValue(std::string_view value);
    bool Detailed() const { return m_resolver.Detailed(); }
    /// The place of the page being filed: CurDir, its base and the start directory.
    FilingPlace PlaceHere();
    /// The value in event order that prefiled decided; the run's thread files it.
    void FilePrefiled(const PrefiledValues& prefiled, const PrefiledValues::Value& decided,
                      std::string_view value);
    /// Files what resolution decided for target, after posting its detail messages.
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
    /// Brings the start directory up to START_PATH and the mode as they are now.
    const std::string& StartDirectory();
    bool CheckFragments() const { return m_program.options.CHECK_FRAGMENTS == 1; }
    /// Remembers a reference to page that names the anchor fragment (CHECK_FRAGMENTS).
    void NoteFragment(const std::string& page, const std::string& fragment, std::string_view target,
                      bool samePage);

    common::Program& m_program;
    platform::RunServices& m_services;
    SiteIndexes m_indexes;
    ReferenceResolver m_resolver{m_program, m_indexes};
    PathParser m_parser;
    /// The outcomes of values filed from pages, used again at the same place; not used while
    /// detail messages are written.
    ResolutionMemo m_memo;
    Resolution m_resolution;
    std::optional<Prefiler> m_prefiler;
    /// The referring page whose hash m_fromHash is.
    std::string m_hashedFrom;
    std::size_t m_fromHash = 0;
    bool m_fromHashed = false;
    std::optional<PageReader> m_reader;
    PageEvents m_events;
    /// The base of the page being filed (BaseAddress); empty without one.
    std::string m_base;
    /// The map files being read, innermost last.
    std::vector<MapReading> m_maps;
    bool m_readingMaps = false;
    PageAnchors m_anchors;
    SiteScripts m_scripts;
    ScriptFindings m_scriptFindings;
    /// The directory part of START_PATH as the run uses it, and what it was made from.
    std::string m_startDirectory;
    std::string m_startDirectoryFor;
    bool m_startDirectoryLocal = false;
    bool m_startDirectoryKnown = false;
};

}  // namespace zentrel::refs
