#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/StringList.h"
#include "refs/ScriptNames.h"

namespace zentrel::refs {

/// True for the files read as scripts: .js, .mjs, .cjs, and .json (read for name parts).
bool IsScriptFile(std::string_view path);

/// The listed files that the site's scripts name, gathered as the pages and scripts are read.
/// These names only keep files off the unused list: a name that is no file is nothing.
class SiteScripts {
public:
    /// Forgets the last run.
    void Reset();
    /// Indexes the name parts of the files listed (once, before the first script is read).
    void Start(const common::StringList& files);
    bool Started() const { return m_started; }
    const NameParts& Parts() const { return m_parts; }

    /// The listed file at index is named by a script run by page; a script that was not
    /// named before waits to be read.
    void Name(std::size_t index, std::string_view page);
    /// The script findings mentioned these parts.
    void SeeParts(const std::vector<std::uint32_t>& parts);
    /// Names each file whose distinctive parts the scripts have all mentioned, run by page.
    void NameByParts(std::string_view page);
    /// True when a named script waits to be read.
    bool Waiting() const { return !m_waiting.empty(); }
    /// The next named script to read and the page that runs it; false when none waits.
    bool NextScript(std::string& script, std::string& page);

    /// Index-parallel with the files listed: named by a script.
    const std::vector<bool>& Named() const { return m_named; }

private:
    struct Candidate {
        std::size_t file;
        std::uint32_t firstPart;
        std::uint32_t partCount;
    };

    const common::StringList* m_files = nullptr;
    bool m_started = false;
    NameParts m_parts;
    std::vector<bool> m_seen;
    /// Files with distinctive parts; their parts one after another in m_candidateParts.
    std::vector<Candidate> m_candidates;
    std::vector<std::uint32_t> m_candidateParts;
    std::vector<bool> m_named;
    std::deque<std::pair<std::size_t, std::string>> m_waiting;
};

}  // namespace zentrel::refs
