/*
 * Turns findings into escaped, tab-separated lines and back, so that a later run can tell the
 * findings already recorded from new ones. Writing and matching both build their lines through
 * Entry, and reading keeps each line in its escaped form, so a finding is known when its text
 * equals a stored line exactly. Matched lines go into a second set, which leaves the unmatched
 * ones countable.
 */
#include "Baseline.h"

#include <algorithm>
#include <stdexcept>

#include "platform/FileWriter.h"
#include "refs/SiteRoot.h"

namespace zentrel::results {

namespace {

// Begins with # so that Read passes over it.
constexpr const char* kHeader =
    "# zentrel-cli baseline 1: rule, target, referring page; tab-separated, paths from the "
    "site's root\n";

// Escaping the backslash too keeps names distinct: a real tab becomes \t, while a backslash
// followed by t becomes \\t. Raw tabs are left to separate fields, which Read counts.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
}

bool IsRuleName(std::string_view name) {
    constexpr Rule kRules[] = {Rule::Invalid, Rule::Fragment, Rule::Unused, Rule::Duplicate};
    return std::ranges::any_of(kRules, [name](Rule rule) { return name == RuleName(rule); });
}

}  // namespace

std::string Baseline::Entry(const Finding& finding, const std::string& root) {
    std::string entry = RuleName(finding.rule);
    entry += '\t';
    AppendEscaped(entry, refs::RelativeToRoot(finding.target, root));
    entry += '\t';
    AppendEscaped(entry, refs::RelativeToRoot(finding.from, root));
    return entry;
}

void Baseline::Write(std::ostream& out, const std::vector<Finding>& findings,
                     const std::string& root) {
    // The set sorts and merges equal entries, so the order in which findings arrive does not
    // affect the output.
    std::set<std::string> entries;
    for (const Finding& finding : findings) entries.insert(Entry(finding, root));
    out << kHeader;
    for (const std::string& entry : entries) out << entry << '\n';
}

Baseline Baseline::Read(const std::filesystem::path& path) {
    const std::string text = platform::ReadWholeFile(path);
    Baseline baseline;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Names have their carriage returns escaped, so a raw one here belongs to a CRLF line
        // ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const auto tabs = std::count(line.begin(), line.end(), '\t');
        if (tabs < 1 || tabs > 2 ||
            !IsRuleName(std::string_view(line).substr(0, line.find('\t')))) {
            throw std::invalid_argument(path.string() + ":" + std::to_string(number) +
                                        ": not a baseline entry (rule TAB target TAB page)");
        }
        // A file's entry may leave out the empty page.
        if (tabs == 1) line += '\t';
        baseline.m_entries.insert(std::move(line));
    }
    return baseline;
}

bool Baseline::Knows(const Finding& finding, const std::string& root) {
    std::string entry = Entry(finding, root);
    // Only stored entries reach m_seen, which keeps the subtraction in Unseen from going below
    // zero.
    if (!m_entries.contains(entry)) return false;
    m_seen.insert(std::move(entry));
    return true;
}

}  // namespace zentrel::results
