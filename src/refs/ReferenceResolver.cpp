#include "ReferenceExtractor.h"
#include "ReferencePath.h"
#include "common/HostAddress.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

constexpr const char* kPrefixListName = "Ignored References";
constexpr const char* kIgnoredListName = "Ignored References List";
constexpr const char* kReferenceListName = "Reference List";

bool IsMapFile(const std::string& file) {
    if (file.size() < 4) return false;
    const std::string tail = file.substr(file.size() - 4);
    return tail == ".MAP" || tail == ".map";
}

}  // namespace

ReferenceExtractor::ReferenceExtractor(common::Program& program, platform::RunServices& services)
    : m_program(program), m_services(services), m_anchors(program.options.IGNORECASE == 1) {}

void ReferenceExtractor::MakeAddition(std::string targetDirectory, const std::string& targetFile,
                                      const std::string& target) {
    common::RunState& state = m_program.state;
    if (Detailed()) {
        m_services.MessageHandler(true, "Target Dir: " + targetDirectory + " File:" + targetFile +
                                            " Target: " + target + " CurDir:" + state.CurDir);
    }

    // External references: a configured prefix in the directory part, else any URI scheme.
    std::string scheme;
    for (const auto& entry : m_program.lstMakeAddition.Items()) {
        if (common::UpperContains(targetDirectory, entry)) {
            scheme = entry;
            break;
        }
    }
    if (scheme.empty()) scheme = target.substr(0, SchemeLength(target));
    // A network-path reference (//host/x) names a host just as a scheme does.
    const bool networkPath = scheme.empty() && common::StartsWith(targetDirectory, "//");
    bool aliased = false;
    if (!scheme.empty() || networkPath) {
        const std::string& alias = m_program.profile.HOST_ALIAS;
        const std::string prefix = common::UpperCase(scheme + "//" + alias + "/");
        if (alias.empty() || !common::UpperStartsWith(targetDirectory, prefix)) {
            FileIgnored(target, kPrefixListName, "");
            return;
        }
        targetDirectory.erase(0, prefix.size());
        if (Detailed()) {
            m_services.MessageHandler(true,
                                      "Alias Found. New target directory is " + targetDirectory);
        }
        aliased = true;
    }

    if (m_program.profile.ROOT_LEVEL == 0 && common::StartsWith(targetDirectory, "/")) {
        FileIgnored(target, kIgnoredListName, "Ignored because of leading /:");
        return;
    }
    constexpr const char* topicMessage = "Ignored because of leading #:";
    if (common::StartsWith(targetFile, "#")) {
        FileIgnored(target, kIgnoredListName, topicMessage);
        // A topic that the run keeps is judged against its own page.
        if (common::StartsWith(target, "#") && m_program.profile.IGNORE_TOPICS != 1) {
            NoteFragment(state.CurTarget, target.substr(1), target, true);
        }
        return;
    }

    // Anchoring follows the directory part as given: map addresses come without one.
    const bool anchored = aliased || common::StartsWith(targetDirectory, "/");
    std::string path = targetDirectory + targetFile;
    const std::size_t hash = path.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : path.substr(hash + 1);
    // Cut down to nothing, the reference points into its own page; an alias root is the site.
    if (CutFragmentAndQuery(path) && path.empty() && !aliased) {
        FileIgnored(target, kIgnoredListName, topicMessage);
        return;
    }
    path = RemoveDotSegments(PercentDecode(path), aliased);

    m_parser.FileSpec(path);
    const std::string directory = m_parser.FilePath();
    const std::string file = m_parser.FileName();
    if (common::StartsWith(directory, "../")) {
        std::string resolved;
        if (ResolveUpperLevels(path, resolved)) {
            const std::string page = IndexPage(resolved);
            FileReference(page);
            if (hash != std::string::npos) NoteFragment(page, fragment, target, false);
            // A map reached through "../" is read like any other.
            if (IsMapFile(file)) {
                ProcessMapFile(resolved.substr(0, resolved.size() - file.size()), file);
            }
        } else {
            FileIgnored(target, kIgnoredListName, "Ignored because of leading ../:");
        }
        return;
    }
    // Map addresses come whole, without a directory part: they are filed under the map's
    // directory as written, so a leading dot there hides nothing.
    if (!targetDirectory.empty() && common::StartsWith(directory, ".")) {
        FileIgnored(target, kIgnoredListName, "Ignored because of leading .:");
        return;
    }

    // Root-relative and alias references start at the start directory, others at CurDir;
    // without a start directory nothing is re-anchored.
    std::string entry = aliased ? path : state.CurDir + path;
    if (anchored) {
        const std::string start = StartDirectory();
        if (!start.empty()) entry = start + path.substr(common::StartsWith(path, "/") ? 1 : 0);
    }
    const std::string page = IndexPage(entry);
    FileReference(page);
    if (hash != std::string::npos) NoteFragment(page, fragment, target, false);
    if (IsMapFile(file)) ProcessMapFile(entry.substr(0, entry.size() - file.size()), file);
}

bool ReferenceExtractor::ResolveUpperLevels(const std::string& target,
                                            std::string& resolved) const {
    std::size_t levels = 0;
    while (target.compare(levels * 3, 3, "../") == 0) ++levels;
    const std::string rest = target.substr(levels * 3);

    const std::string& curDir = m_program.state.CurDir;
    std::size_t counted = 0;
    std::size_t position = 0;  // 1-based position of the last slash counted
    for (std::size_t i = curDir.size(); i > 0 && counted < levels + 1; --i) {
        if (curDir[i - 1] == '/') {
            ++counted;
            position = i;
        }
    }
    if (counted == levels + 1 && position > 1) {
        resolved = curDir.substr(0, position) + rest;
        return true;
    }
    if (curDir.size() <= 1 || m_program.profile.UPPER_LEVELS != 1) return false;
    // Each climb keeps the directory part of the directory without its last character; the
    // end moves back over curDir once, however deep it is.
    std::size_t end = curDir.size();
    for (std::size_t i = 0; i < levels + 1 && end > 1; ++i) {
        end = NameStart(std::string_view(curDir).substr(0, end - 1));
    }
    resolved = curDir.substr(0, end) + rest;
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

void ReferenceExtractor::FileIgnored(const std::string& target, const char* listName,
                                     const char* messagePrefix) {
    if (*messagePrefix != '\0' && Detailed()) {
        m_services.MessageHandler(true, messagePrefix + target);
    }
    m_program.IgnoredReferences.Append(target);
    m_program.IgnoredReferencesFrom.Append(m_program.state.CurTarget);
    CheckListMaximum(m_program.IgnoredReferences.Count(), listName);
}

void ReferenceExtractor::FileReference(const std::string& entry) {
    const std::string& from = m_program.state.CurTarget;
    if (m_program.referencePairs.Contains(entry, from)) return;
    m_program.AppendReference(entry, from);
    CheckListMaximum(m_program.ReferenceCount(), kReferenceListName);
}

void ReferenceExtractor::NoteFragment(const std::string& page, const std::string& fragment,
                                      const std::string& target, bool samePage) {
    if (!CheckFragments()) return;
    m_anchors.AddReference({page, fragment, target, m_program.state.CurTarget, samePage});
}

void ReferenceExtractor::CheckListMaximum(std::size_t count, const char* listName) {
    if (count < m_program.ListMaximum()) return;
    m_services.ReportListMaximum(listName);
    m_program.state.AbortFlag = true;
}

}  // namespace zentrel::refs
