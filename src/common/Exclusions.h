#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace zentrel::common {

/// What a run leaves out: references by regular expression (--exclude), files and folders of
/// the site by glob (--exclude-path). Filled before the run and read-only while it lasts, so
/// the read-ahead workers share it.
class Exclusions {
public:
    /// Adds an ECMAScript regular expression; std::regex_error when it is not one.
    void AddReferencePattern(const std::string& pattern);
    /// Adds a glob (fnmatch, where * and ? also match /) for paths relative to the site's root.
    void AddPathPattern(const std::string& glob);

    bool Empty() const { return m_references.empty() && m_paths.empty(); }
    bool HasPathPatterns() const { return !m_paths.empty(); }
    /// The reason, "excluded by PATTERN", of the first pattern found in text; nullptr for none.
    const char* Reference(std::string_view text) const;
    /// The reason of the first glob that matches the relative path or a folder it lies in
    /// ("a/b/c.html": "a/b/c.html", "a/b/", "a/b", "a/", "a"); nullptr for none.
    const char* Path(std::string_view relative) const;
    /// True for a reason that one of the patterns gave.
    static bool IsExclusionReason(std::string_view reason);

private:
    struct Pattern {
        std::string text;
        std::string reason;
        std::regex regex;
    };
    const char* MatchingGlob(const std::string& path) const;

    std::vector<Pattern> m_references;
    std::vector<Pattern> m_paths;
};

}  // namespace zentrel::common
