#pragma once

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "results/Findings.h"

namespace zentrel::results {

/// A baseline: the findings a site is known to have, one line each,
/// "rule TAB target TAB referring page" (the page empty for a file), paths from the site's
/// root, sorted, with a tab, line break or backslash in a name written as \t, \n, \r, \\.
/// Lines that begin with # are comments.
class Baseline {
public:
    /// The line of a finding; root is cut from the front of its paths.
    static std::string Entry(const Finding& finding, const std::string& root);
    /// Writes the entries of findings, sorted, each once, after a comment line.
    static void Write(std::ostream& out, const std::vector<Finding>& findings,
                      const std::string& root);
    /// Reads a baseline; RunError when the file cannot be read, std::invalid_argument naming the
    /// line that is not an entry.
    static Baseline Read(const std::filesystem::path& path);

    /// Whether the finding is known; each entry seen is remembered.
    bool Knows(const Finding& finding, const std::string& root);
    /// The entries no finding matched so far.
    std::size_t Unseen() const { return m_entries.size() - m_seen.size(); }

private:
    std::set<std::string> m_entries;
    std::set<std::string> m_seen;
};

}  // namespace zentrel::results
