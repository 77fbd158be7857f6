/*
 * Path and name helpers that fold only ASCII a to z, so UTF-8 bytes pass unchanged. The case-blind
 * tests share one matcher, which folds the text but not the needle: a needle holding a lower-case
 * letter never matches. Folding happens per character during the comparison, so those tests
 * allocate nothing.
 */
#include "PathHelpers.h"

#include <algorithm>

namespace zentrel::common {

std::size_t SlashCount(const std::string& curDir) {
    // An empty string has no last character to leave out, and end() - 1 would be invalid. "/a/b/"
    // counts 2.
    if (curDir.empty()) return 0;
    return static_cast<std::size_t>(std::count(curDir.begin(), curDir.end() - 1, '/'));
}

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// True when the upper-cased text from at begins with needle.
bool UpperMatchesAt(std::string_view text, std::size_t at, std::string_view needle) {
    // Callers keep at within text.size(); beyond it the unsigned subtraction would wrap.
    if (text.size() - at < needle.size()) return false;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (Upper(text[at + i]) != needle[i]) return false;
    }
    return true;
}

}  // namespace

bool IsHtmlFile(const std::string& name, const StringList& lstCheckHTML) {
    // Every dot is tried, and an entry need only begin what follows it: "HTM" accepts both
    // "a.html" and "a.htm.bak".
    for (std::size_t dot = name.find('.'); dot != std::string::npos;
         dot = name.find('.', dot + 1)) {
        for (const auto& entry : lstCheckHTML.Items()) {
            if (UpperMatchesAt(name, dot + 1, entry)) return true;
        }
    }
    return false;
}

bool UpperContains(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) return false;
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
        if (UpperMatchesAt(text, at, needle)) return true;
    }
    return false;
}

bool UpperStartsWith(std::string_view text, std::string_view prefix) {
    return UpperMatchesAt(text, 0, prefix);
}

bool UpperEquals(std::string_view text, std::string_view needle) {
    return text.size() == needle.size() && UpperMatchesAt(text, 0, needle);
}

std::string ToSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ToBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string ParentFolder(const std::string& folder) {
    if (folder.size() < 2) return {};
    // Starting at size - 2 skips a closing slash: for "/a/b/" the search starts at 3, finds 2 and
    // keeps "/a/".
    const std::size_t slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace zentrel::common
