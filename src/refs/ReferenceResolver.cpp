#include "ReferenceExtractor.h"
#include "ReferencePath.h"
#include "common/HostAddress.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

constexpr const char* kPrefixListName = "Ignored References";
constexpr const char* kIgnoredListName = "Ignored References List";
constexpr const char* kReferenceListName = "Reference List";

bool IsMapFile(std::string_view file) { return file.ends_with(".MAP") || file.ends_with(".map"); }

}  // namespace

ReferenceExtractor::ReferenceExtractor(common::Program& program, platform::RunServices& services)
    : m_program(program), m_services(services), m_anchors(program.options.IGNORECASE == 1) {}

void ReferenceExtractor::Resolution::Ignore(std::string_view target, const char* listName,
                                            const char* prefix) {
    text.assign(target);
    outcome = {false, text, 0, listName};
    messagePrefix = prefix;
}

void ReferenceExtractor::Resolution::Filed() {
    outcome = {true, text, common::ReferencePairIndex::SideHash(text), ""};
}

void ReferenceExtractor::MakeAddition(std::string_view targetDirectory, std::string_view targetFile,
                                      std::string_view target) {
    // Its own resolution: a map read while filing files its lines through here.
    Resolution resolution;
    Resolve(targetDirectory, targetFile, target, PlaceHere(), resolution);
    Apply(resolution, target);
}

void ReferenceExtractor::Apply(const Resolution& resolution, std::string_view target) {
    FileOutcome(resolution.outcome, resolution.messagePrefix);
    if (resolution.notesFragment) {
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

ReferenceExtractor::Place& ReferenceExtractor::PlaceHere() {
    m_place.curDir = m_program.state.CurDir;
    m_place.startDirectory = StartDirectory();
    return m_place;
}

void ReferenceExtractor::Resolve(std::string_view targetDirectory, std::string_view targetFile,
                                 std::string_view target, Place& place,
                                 Resolution& resolution) const {
    if (Detailed()) {
        m_services.MessageHandler(true, "Target Dir: " + std::string(targetDirectory) +
                                            " File:" + std::string(targetFile) +
                                            " Target: " + std::string(target) +
                                            " CurDir:" + std::string(place.curDir));
    }
    resolution.notesFragment = false;
    resolution.samePage = false;
    resolution.readsMap = false;

    // External references: a configured prefix in the directory part, else any URI scheme.
    std::string_view scheme;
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
            m_services.MessageHandler(
                true, "Alias Found. New target directory is " + std::string(targetDirectory));
        }
        aliased = true;
    }

    if (m_program.profile.ROOT_LEVEL == 0 && targetDirectory.starts_with("/")) {
        resolution.Ignore(target, kIgnoredListName, "Ignored because of leading /:");
        return;
    }
    constexpr const char* topicMessage = "Ignored because of leading #:";
    if (targetFile.starts_with("#")) {
        resolution.Ignore(target, kIgnoredListName, topicMessage);
        // A topic that the run keeps is judged against its own page.
        if (CheckFragments() && target.starts_with("#") && m_program.profile.IGNORE_TOPICS != 1) {
            resolution.notesFragment = true;
            resolution.samePage = true;
            resolution.fragment.assign(target.substr(1));
        }
        return;
    }

    // Anchoring follows the directory part as given: map addresses come without one.
    const bool anchored = aliased || targetDirectory.starts_with("/");
    std::string& path = place.path;
    path.assign(targetDirectory);
    path.append(targetFile);
    const std::size_t hash = path.find('#');
    if (CheckFragments() && hash != std::string::npos) {
        resolution.notesFragment = true;
        resolution.fragment.assign(path, hash + 1);
    }
    // Cut down to nothing, the reference points into its own page; an alias root is the site.
    if (CutFragmentAndQuery(path) && path.empty() && !aliased) {
        resolution.notesFragment = false;
        resolution.Ignore(target, kIgnoredListName, topicMessage);
        return;
    }
    path = RemoveDotSegments(PercentDecode(std::move(path)), aliased);

    const std::size_t nameStart = NameStart(path);
    const std::string_view directory = std::string_view(path).substr(0, nameStart);
    const std::string_view file = std::string_view(path).substr(nameStart);
    std::string& entry = resolution.text;
    if (directory.starts_with("../")) {
        if (!ClimbFrom(place.curDir, path, entry)) {
            resolution.notesFragment = false;
            resolution.Ignore(target, kIgnoredListName, "Ignored because of leading ../:");
            return;
        }
    } else if (!targetDirectory.empty() && directory.starts_with(".")) {
        // Map addresses come whole, without a directory part: they are filed under the map's
        // directory as written, so a leading dot there hides nothing.
        resolution.notesFragment = false;
        resolution.Ignore(target, kIgnoredListName, "Ignored because of leading .:");
        return;
    } else {
        // Root-relative and alias references start at the start directory, others at CurDir;
        // without a start directory nothing is re-anchored.
        if (anchored && !place.startDirectory.empty()) {
            entry.assign(place.startDirectory).append(path, path.starts_with("/") ? 1 : 0);
        } else if (aliased) {
            entry.assign(path);
        } else {
            entry.assign(place.curDir).append(path);
        }
    }
    // A map, reached through "../" or not, is read once the reference is filed.
    if (IsMapFile(file)) {
        resolution.readsMap = true;
        resolution.mapDirectory.assign(entry, 0, entry.size() - file.size());
        resolution.mapFile.assign(file);
    }
    IndexPage(entry, place.startDirectory, place.indexKey);
    resolution.Filed();
}

bool ReferenceExtractor::ResolveUpperLevels(std::string_view target, std::string& resolved) const {
    return ClimbFrom(m_program.state.CurDir, target, resolved);
}

bool ReferenceExtractor::ClimbFrom(std::string_view curDir, std::string_view target,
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
    if (counted == levels + 1 && position > 1) {
        resolved.assign(curDir, 0, position).append(rest);
        return true;
    }
    if (curDir.size() <= 1 || m_program.profile.UPPER_LEVELS != 1) return false;
    // Each climb keeps the directory part of the directory without its last character; the
    // end moves back over curDir once, however deep it is.
    std::size_t end = curDir.size();
    for (std::size_t i = 0; i < levels + 1 && end > 1; ++i) {
        end = NameStart(std::string_view(curDir).substr(0, end - 1));
    }
    resolved.assign(curDir, 0, end).append(rest);
    return true;
}

void ReferenceExtractor::SetBaseURL() {
    common::RunState& state = m_program.state;
    // The web address has the host's own name: the scheme of the FTP protocol is not part of it.
    const std::string host = common::ParseHostName(m_program.profile.HOST_NAME).host;
    if (state.LocalMode) {
        state.BaseURL.clear();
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
        held.Add(m_program.IgnoredReferences.Count(), target, m_program.state.CurTarget);
    } else {
        m_program.IgnoredReferences.Append(std::string(target));
        m_program.IgnoredReferencesFrom.Append(m_program.state.CurTarget);
    }
    CheckListMaximum(m_program.IgnoredReferences.Count() + held.Count(), listName);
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

void ReferenceExtractor::CheckListMaximum(std::size_t count, const char* listName) {
    if (count < m_program.ListMaximum()) return;
    m_services.ReportListMaximum(listName);
    m_program.state.AbortFlag = true;
}

}  // namespace zentrel::refs
