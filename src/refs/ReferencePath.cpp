/*
 * Takes addresses apart and puts them together as plain text, with no file access and no shared
 * state. JoinBase makes one address from a base and a value, leaning on SchemeLength and
 * AuthorityLength, and expects a base already prepared by BaseAddress. The other functions reduce
 * a path to a plain name, and there the order of calls counts: cut the query first, then decode,
 * then remove dot segments, so that an escaped "#" stays part of a name and an escaped dot still
 * counts as a dot.
 */
#include "ReferencePath.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zentrel::refs {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Length of the scheme and host at the start of an address ("http://host", "//host"), or 0.
std::size_t AuthorityLength(std::string_view address) {
    const std::size_t scheme = SchemeLength(address);
    if (address.compare(scheme, 2, "//") != 0) return 0;
    const std::size_t slash = address.find('/', scheme + 2);
    return slash == std::string_view::npos ? address.size() : slash;
}

// A quick test that may say yes too often, as for "/.name"; that costs a full pass with an
// unchanged result, while a no lets RemoveDotSegments return at once.
bool HasDotSegment(const std::string& path) {
    return (!path.empty() && path[0] == '.') || path.find("/.") != std::string::npos;
}

}  // namespace

std::size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsLetter(text[0])) return 0;
    std::size_t i = 1;
    while (i < text.size() && (IsLetter(text[i]) || IsDigit(text[i]) || text[i] == '+' ||
                               text[i] == '-' || text[i] == '.')) {
        ++i;
    }
    // Asking for two characters before the colon keeps a drive letter such as "C:" from passing as
    // a scheme.
    return i >= 2 && i < text.size() && text[i] == ':' ? i + 1 : 0;
}

bool CutFragmentAndQuery(std::string& path) {
    // One pass: find_first_of would search the set again for every byte.
    const auto cut =
        std::find_if(path.begin(), path.end(), [](char c) { return c == '#' || c == '?'; });
    if (cut == path.end()) return false;
    path.erase(cut, path.end());
    return true;
}

std::string PercentDecode(std::string path) {
    if (path.find('%') == std::string::npos) return path;
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Two characters must follow the "%", so a "%4" at the end stays. "%41" gives 4 * 16 + 1 =
        // 65, the letter A. Decoded text is not read again: "%2541" ends as "%41".
        if (path[i] == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 &&
            HexValue(path[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
}

std::string BaseAddress(std::string_view href) {
    href = href.substr(0, href.find('#'));
    const std::size_t authority = AuthorityLength(href);
    std::string base(href);
    // JoinBase cuts at the last slash; without this one it would cut inside the "//" and put a
    // relative file name where the host belongs.
    if (authority > 0 && authority == href.size()) base += '/';
    return base;
}

bool OpaqueBase(std::string_view base) {
    const std::size_t scheme = SchemeLength(base);
    return scheme > 0 && base.compare(scheme, 1, "/") != 0;
}

std::optional<std::string> JoinBase(std::string_view base, std::string_view value) {
    if (value.empty() || value.compare(0, 2, "//") == 0 || SchemeLength(value) > 0) {
        return std::string(value);
    }
    // Ahead of the opaque test, because a fragment can be added to a base of either kind.
    if (value[0] == '#') return std::string(base) += value;
    if (OpaqueBase(base)) return std::nullopt;
    if (value[0] == '?') return std::string(base.substr(0, base.find('?'))) += value;
    if (value[0] == '/') return std::string(base.substr(0, AuthorityLength(base))) += value;
    // The query goes first, since a slash in it, as in "p?x=a/b", would be taken for the end of
    // the directory.
    const std::string_view path = base.substr(0, base.find('?'));
    const std::size_t slash = path.rfind('/');
    std::string joined(slash == std::string_view::npos ? std::string_view()
                                                       : path.substr(0, slash + 1));
    return joined += value;
}

// Works as a stack of segments: "a/b/../c" pushes a and b, pops b, pushes c and gives "a/c". The
// segments are views into path, which must stay unchanged until they are joined.
std::string RemoveDotSegments(std::string path, bool dropAboveTop) {
    if (!HasDotSegment(path)) return path;
    const bool rooted = !path.empty() && path[0] == '/';
    // The root's empty segment of a rooted path can never be climbed past.
    const std::size_t top = rooted ? 1 : 0;
    std::vector<std::string_view> kept;
    const std::string_view text(path);
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        const bool last = slash == std::string_view::npos;
        const std::string_view segment =
            text.substr(start, last ? std::string_view::npos : slash - start);
        if (segment == "..") {
            // A kept ".." is a climb still owed and must not be cancelled by the next one:
            // "../../a" stays as it is.
            if (kept.size() > top && kept.back() != "..") {
                kept.pop_back();
            } else if (!rooted && !dropAboveTop) {
                kept.push_back(segment);
            }
            if (last) kept.emplace_back();  // a trailing ".." names a directory
        } else if (segment == ".") {
            if (last) kept.emplace_back();
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        start = slash + 1;
    }
    std::string result;
    result.reserve(path.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) result += '/';
        result += kept[i];
    }
    return result;
}

}  // namespace zentrel::refs
