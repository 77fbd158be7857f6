/*
 * Carries a decided reference into the run's lists. MakeAddition gathers the current page's place,
 * lets m_resolver decide into a Resolution and hands that to Apply, which files the text as a
 * reference or as ignored, stores the reason, notes a fragment and may start reading a map.
 * DirectoryScanDone has to run first, because the resolver looks names up in the indexes it
 * prepares. The referring page is taken from state.CurTarget at the moment of filing, and a list
 * that reaches its maximum raises state.AbortFlag.
 */
#include "ReferenceExtractor.h"
#include "SiteRoot.h"
#include "common/HostAddress.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {
constexpr const char* kReferenceListName = "Reference List";
}  // namespace

ReferenceExtractor::ReferenceExtractor(common::Program& program, platform::RunServices& services)
    : m_program(program), m_services(services), m_anchors(program.options.IGNORECASE == 1) {}

// Lent indexes are used only as a pair: with either pointer null, both are built here from
// FileList. Lent ones are kept as bare pointers, so they must outlive the resolving that follows.
// The directory index is built here in both cases.
void ReferenceExtractor::DirectoryScanDone(
    const common::PathIndex* files, const common::PathIndex* filesExact,
    std::function<std::string(const std::string&)> listedFolder) {
    m_indexes.listedFolder = std::move(listedFolder);
    const bool ignoreCase = m_program.options.IGNORECASE == 1;
    // Emptied first, so that names of an earlier scan do not linger when lent indexes are used
    // this time.
    m_indexes.files = {};
    m_indexes.filesExact = {};
    if (files == nullptr || filesExact == nullptr) {
        m_indexes.files.Build(m_program.FileList, ignoreCase);
        m_indexes.filesExact.Build(m_program.FileList, false);
        files = &m_indexes.files;
        filesExact = &m_indexes.filesExact;
    }
    m_indexes.filesUsed = files;
    m_indexes.filesExactUsed = filesExact;
    m_indexes.directories.Build(m_program.DirectoryList, ignoreCase);
    m_scripts.Reset();
    // The outcomes depend on the lists just indexed.
    m_memo.Clear();
}

const std::string& ReferenceExtractor::StartDirectory() {
    // Asked for every page: parsed again only when START_PATH or the mode has changed.
    const std::string& startPath = m_program.profile.START_PATH;
    const bool local = m_program.state.LocalMode;
    // The known flag covers the first call: an empty START_PATH could equal the still empty key,
    // and the directory would not be worked out.
    if (!m_startDirectoryKnown || startPath != m_startDirectoryFor ||
        local != m_startDirectoryLocal) {
        m_startDirectory = refs::StartDirectory(m_program);
        m_startDirectoryFor = startPath;
        m_startDirectoryLocal = local;
        m_startDirectoryKnown = true;
    }
    return m_startDirectory;
}

FilingPlace ReferenceExtractor::PlaceHere() {
    return {m_program.state.CurDir, m_base, StartDirectory()};
}

void ReferenceExtractor::MakeAddition(std::string_view targetDirectory, std::string_view targetFile,
                                      std::string_view target) {
    // Its own resolution: a map read while filing files its lines through here.
    Resolution resolution;
    const FilingPlace place = PlaceHere();
    // Resolve does not set this, but Exclude compares it with the text as written and files it as
    // the ignored text.
    resolution.target = target;
    m_resolver.Resolve(place, targetDirectory, targetFile, target, resolution);
    m_resolver.Exclude(place, target, resolution);
    Apply(resolution, target);
}

// Tries the climb alone; the second chance that Resolve gives to paths inside the start directory
// is not part of it.
bool ReferenceExtractor::ResolveUpperLevels(std::string_view target, std::string& resolved) const {
    return m_resolver.ClimbFrom(m_program.state.CurDir, target, resolved);
}

// The order matters: details are shown ahead of the filing they explain, and the map comes last,
// so the entries found in it follow the reference that led to it.
void ReferenceExtractor::Apply(const Resolution& resolution, std::string_view target) {
    for (const std::string& detail : resolution.details) m_services.MessageHandler(true, detail);
    FileOutcome(resolution.outcome, resolution.messagePrefix);
    if (*resolution.reason != '\0') {
        // Keyed by the ignored text, so a later reference with the same text replaces the reason.
        m_program.IgnoredReasons[std::string(resolution.outcome.text)] = resolution.reason;
    }
    if (resolution.notesFragment) {
        // For a topic, resolution.text is the ignored "#name" itself, so the page has to come from
        // CurTarget.
        NoteFragment(resolution.samePage ? m_program.state.CurTarget : resolution.text,
                     resolution.fragment, target, resolution.samePage);
    }
    if (resolution.readsMap) ProcessMapFile(resolution.mapDirectory, resolution.mapFile);
}

void ReferenceExtractor::FileOutcome(const FilingOutcome& outcome, const char* messagePrefix) {
    if (outcome.reference) {
        FileReference(outcome.text, outcome.textHash);
    } else {
        FileIgnored(outcome.text, outcome.listName, messagePrefix);
    }
}

void ReferenceExtractor::SetBaseURL() {
    common::RunState& state = m_program.state;
    // The web address has the host's own name: the scheme of the FTP protocol is not part of it.
    const std::string host = common::ParseHostName(m_program.profile.HOST_NAME).host;
    if (state.LocalMode) {
        state.BaseURL.clear();
    } else if (const auto origin = common::WebOrigin(m_program.profile.HOST_NAME)) {
        // A live site's paths are its addresses.
        state.BaseURL = *origin;
    } else {
        state.BaseURL = "http://" + host + "/";
        if (host.empty()) return;
        if (!(host[0] >= '0' && host[0] <= '9')) {
            if (host.size() < 4) return;
            if (common::UpperCase(host.substr(0, 3)) == "FTP") {
                state.BaseURL = "http://www" + host.substr(3) + "/";
            }
        }
    }
    m_services.MessageHandler(true, "Base URL: " + state.BaseURL);
}

void ReferenceExtractor::FileIgnored(std::string_view target, const char* listName,
                                     const char* messagePrefix) {
    if (*messagePrefix != '\0' && Detailed()) {
        m_services.MessageHandler(true, messagePrefix + std::string(target));
    }
    common::HeldTopics& held = m_program.heldTopics;
    if (held.Holds(target)) {
        // A held topic stays out of both lists; the count passed along is the index its entry
        // would have had.
        held.Add(m_program.IgnoredReferences.Count(), target, m_program.state.CurTarget);
    } else {
        // The two lists run in parallel: the page at an index of the second is where the target at
        // that index of the first was found, so they must grow together.
        m_program.IgnoredReferences.Append(std::string(target));
        m_program.IgnoredReferencesFrom.Append(m_program.state.CurTarget);
        held.Listed(target);
    }
    // Topics that the run drops anyway take no room of the list maximum.
    CheckListMaximum(held.Counted(m_program.IgnoredReferences.Count()), listName);
}

std::size_t ReferenceExtractor::FromHash() {
    // The referring page is the same for every reference of a page: hashed once.
    const std::string& from = m_program.state.CurTarget;
    if (!m_fromHashed || from != m_hashedFrom) {
        m_hashedFrom = from;
        m_fromHash = common::ReferencePairIndex::SideHash(from);
        m_fromHashed = true;
    }
    return m_fromHash;
}

// One record is kept for a pair of entry and referring page: a second link to a.gif on the same
// page is dropped before the maximum is checked, while the same link on another page is filed.
// entryHash must be the SideHash of entry, as Resolution::Filed computes it, or the duplicate test
// would work with the wrong hash.
void ReferenceExtractor::FileReference(std::string_view entry, std::size_t entryHash) {
    const std::string& from = m_program.state.CurTarget;
    const std::uint32_t hash = common::ReferencePairIndex::Hash(entryHash, FromHash());
    if (m_program.referencePairs.Contains(entry, from, hash)) return;
    m_program.AppendReference(entry, from, hash);
    CheckListMaximum(m_program.ReferenceCount(), kReferenceListName);
}

void ReferenceExtractor::NoteFragment(const std::string& page, const std::string& fragment,
                                      std::string_view target, bool samePage) {
    if (!CheckFragments()) return;
    m_anchors.AddReference(
        {page, fragment, std::string(target), m_program.state.CurTarget, samePage});
}

// Called once the entry is stored: with a maximum of 100 the 99th entry passes, and the 100th
// stays in its list but raises AbortFlag.
void ReferenceExtractor::CheckListMaximum(std::size_t count, const char* listName) {
    if (count < m_program.ListMaximum()) return;
    m_services.ReportListMaximum(listName);
    m_program.state.AbortFlag = true;
}

}  // namespace zentrel::refs
