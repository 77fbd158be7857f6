/*
 * Tracks which listed files the scripts name, directly or by mentioning their distinctive parts.
 * Start indexes the file list and must run first; Name and SeeParts then record findings, and
 * NameByParts turns complete sets of parts into named files. Newly named scripts queue up for
 * NextScript, so reading one can lead to more.
 */
#include "SiteScripts.h"

#include <algorithm>

#include "common/PathHelpers.h"

namespace zentrel::refs {

bool IsScriptFile(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder, as in "lib.js/readme".
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) {
        return false;
    }
    const std::string_view extension = path.substr(dot + 1);
    constexpr std::string_view kExtensions[] = {"JS", "MJS", "CJS", "JSON"};
    return std::ranges::any_of(
        kExtensions, [&](std::string_view known) { return common::UpperEquals(extension, known); });
}

void SiteScripts::Reset() { *this = SiteScripts(); }

void SiteScripts::Start(const common::StringList& files) {
    // Only the pointer is kept, so the list must outlive this run and keep its order.
    m_files = &files;
    m_started = true;
    m_named.assign(files.Count(), false);
    std::vector<std::uint32_t> parts;
    for (std::size_t i = 0; i < files.Count(); ++i) {
        if (!m_parts.AddFile(files[i], parts)) continue;
        // Records where the file's run of parts begins: after a first file with two parts, the
        // next starts at 2.
        m_candidates.push_back({i, static_cast<std::uint32_t>(m_candidateParts.size()),
                                static_cast<std::uint32_t>(parts.size())});
        m_candidateParts.insert(m_candidateParts.end(), parts.begin(), parts.end());
    }
    // Sized once all parts are numbered, since SeeParts uses those numbers as indexes unchecked.
    m_seen.assign(m_parts.Count(), false);
}

void SiteScripts::Name(std::size_t index, std::string_view page) {
    // A file is named once, with the first page kept, so scripts that import each other do not
    // queue forever.
    if (index >= m_named.size() || m_named[index]) return;
    m_named[index] = true;
    if (IsScriptFile((*m_files)[index])) m_waiting.emplace_back(index, page);
}

void SiteScripts::SeeParts(const std::vector<std::uint32_t>& parts) {
    for (const std::uint32_t part : parts) m_seen[part] = true;
}

void SiteScripts::NameByParts(std::string_view page) {
    for (const Candidate& candidate : m_candidates) {
        const auto first = m_candidateParts.begin() + candidate.firstPart;
        // For "main.f09030fe.chunk01a.js" both "f09030fe" and "chunk01a" must have been seen,
        // though not in the same script; "main" is too short to count.
        if (std::all_of(first, first + candidate.partCount,
                        [&](std::uint32_t part) { return m_seen[part]; })) {
            Name(candidate.file, page);
        }
    }
}

bool SiteScripts::NextScript(std::string& script, std::string& page) {
    if (m_waiting.empty()) return false;
    script = (*m_files)[m_waiting.front().first];
    page = std::move(m_waiting.front().second);
    m_waiting.pop_front();
    return true;
}

}  // namespace zentrel::refs
