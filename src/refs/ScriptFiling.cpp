/*
 * Reads inline and separate scripts for the addresses and name parts they mention, and marks the
 * listed files they name. Both routes fill the shared m_scriptFindings, then pass through
 * NameScriptFiles, which resolves the addresses and reports hits to SiteScripts.
 */
#include "ReferenceExtractor.h"

namespace zentrel::refs {

SiteScripts& ReferenceExtractor::Scripts() {
    // Files are listed before the first script is read: their name parts are indexed then.
    if (!m_scripts.Started()) m_scripts.Start(m_program.FileList);
    return m_scripts;
}

void ReferenceExtractor::FileInlineScript(std::string_view script) {
    // ReadScript only appends, so the findings of the script before must go first. The new ones
    // point into script, whose text has to last until they are filed.
    m_scriptFindings.Clear();
    ReadScript(script, Scripts().Parts(), m_scriptFindings);
    const std::string& page = m_program.state.CurTarget;
    // An inline script has the page's own directory and base; FileScript passes an empty base for
    // a separate script.
    NameScriptFiles(m_scriptFindings, m_program.state.CurDir, page, m_base);
}

void ReferenceExtractor::ParseScript(const std::string& page) {
    ScanScript(m_services.TakePage(), page);
}

void ReferenceExtractor::ScanScript(std::string_view script, const std::string& page) {
    m_scriptFindings.Clear();
    ReadScript(script, Scripts().Parts(), m_scriptFindings);
    FileScript(m_scriptFindings, page);
}

void ReferenceExtractor::FileScript(const ScriptFindings& findings, const std::string& page) {
    NameScriptFiles(findings, m_program.state.CurDir, page, {});
}

void ReferenceExtractor::NameScriptFiles(const ScriptFindings& findings,
                                         std::string_view scriptDirectory, const std::string& page,
                                         const std::string& base) {
    SiteScripts& scripts = Scripts();
    // Parts are recorded before the early return, since a script may mention name parts without
    // naming a single address.
    scripts.SeeParts(findings.parts);
    if (findings.names.empty()) return;
    m_parser.FileSpec(page);
    const std::string pageDirectory = m_parser.FilePath();
    const std::string& startDirectory = StartDirectory();
    Resolution resolution;
    for (const ScriptName& name : findings.names) {
        // A worker address starts from the page's directory, an import from the script's.
        const FilingPlace place{
            name.base == ScriptNameBase::Script ? scriptDirectory : pageDirectory, base,
            startDirectory};
        m_resolver.ResolveValue(place, name.address, resolution);
        if (!resolution.outcome.reference) continue;
        // The position in filesUsed serves as the file's index in SiteScripts, so both must follow
        // the same order.
        const long index = m_indexes.filesUsed->Find(resolution.outcome.text);
        if (index >= 0) scripts.Name(static_cast<std::size_t>(index), page);
    }
}

}  // namespace zentrel::refs
