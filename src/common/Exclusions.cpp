/*
 * Stores exclusion patterns and tells which of them excludes a reference or a path. Each pattern
 * carries its finished reason, and lookups return a pointer into it. Adding a pattern can move the
 * stored strings, so all patterns must be in place before a returned reason is kept.
 */
#include "Exclusions.h"

#include <fnmatch.h>

namespace zentrel::common {

namespace {
constexpr std::string_view kReasonPrefix = "excluded by ";
}  // namespace

void Exclusions::AddReferencePattern(const std::string& pattern) {
    // The regex is built before anything is stored, so an invalid pattern throws and leaves the
    // list unchanged.
    m_references.push_back({pattern, std::string(kReasonPrefix) + pattern,
                            std::regex(pattern, std::regex::ECMAScript)});
}

void Exclusions::AddPathPattern(const std::string& glob) {
    m_paths.push_back({glob, std::string(kReasonPrefix) + glob, {}});
}

const char* Exclusions::Reference(std::string_view text) const {
    for (const Pattern& pattern : m_references) {
        // A hit anywhere in text counts; a pattern needs ^ and $ to cover the whole.
        if (std::regex_search(text.begin(), text.end(), pattern.regex)) {
            return pattern.reason.c_str();
        }
    }
    return nullptr;
}

const char* Exclusions::MatchingGlob(const std::string& path) const {
    for (const Pattern& pattern : m_paths) {
        if (::fnmatch(pattern.text.c_str(), path.c_str(), 0) == 0) return pattern.reason.c_str();
    }
    return nullptr;
}

// The full path is tried against all globs before its folders, so a later glob matching the file
// beats an earlier one matching only its folder.
const char* Exclusions::Path(std::string_view relative) const {
    if (m_paths.empty()) return nullptr;
    std::string path(relative);
    if (const char* reason = MatchingGlob(path)) return reason;
    // Each folder the path lies in, with and without its slash.
    std::size_t slash = path.size();
    // The test for 0 ends the walk at a leading slash, where slash - 1 would wrap.
    while (slash > 0 && (slash = path.rfind('/', slash - 1)) != std::string::npos) {
        path.resize(slash + 1);
        if (const char* reason = MatchingGlob(path)) return reason;
        path.pop_back();
        if (const char* reason = MatchingGlob(path)) return reason;
    }
    return nullptr;
}

bool Exclusions::IsExclusionReason(std::string_view reason) {
    return reason.starts_with(kReasonPrefix);
}

}  // namespace zentrel::common
