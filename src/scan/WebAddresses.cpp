/*
 * Converts between references, absolute addresses and paths on the site, using text alone and no
 * network. JoinWebAddress makes a reference absolute against its page, SitePath reduces an address
 * to a decoded path if it belongs to the site, and SiteAddress encodes such a path again for a
 * request. Queries survive the join but not SitePath, so addresses that differ only in their query
 * give the same path.
 */
#include "WebAddresses.h"

#include <cctype>

#include "common/PathHelpers.h"

namespace zentrel::scan {

namespace {

/// The length of "scheme:" at the start of text, 0 when it has none.
std::size_t SchemeEnd(std::string_view text) {
    if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0])) == 0) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') return i + 1;
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

/// "scheme://authority" of an absolute address.
std::string_view Origin(std::string_view address) {
    const std::size_t scheme = SchemeEnd(address);
    const std::size_t end = address.find_first_of("/?#", scheme + 2);
    return address.substr(0, end == std::string_view::npos ? address.size() : end);
}

/// A path with "." and ".." segments removed, as a browser removes them.
std::string RemoveDots(std::string_view path) {
    // The segments are views into path, so its text must stay alive until the result is put
    // together.
    std::vector<std::string_view> segments;
    std::size_t start = 1;
    // With <= a path that ends in a slash yields one last empty segment, which keeps that slash in
    // the result.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..") {
            // A ".." above the root is dropped: "/../a" becomes "/a".
            if (!segments.empty()) segments.pop_back();
            // A final ".." or "." names a folder, so an empty segment keeps the slash: "/a/b/.."
            // becomes "/a/".
            if (last) segments.emplace_back();
        } else if (segment == ".") {
            if (last) segments.emplace_back();
        } else {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string_view segment : segments) result.append("/").append(segment);
    return result.empty() ? "/" : result;
}

// The value of one hex digit in either case, or -1, which SitePath takes as a sign to leave the
// percent sign alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> JoinWebAddress(std::string_view base, std::string_view reference) {
    reference = reference.substr(0, reference.find('#'));
    std::string joined;
    const std::size_t scheme = SchemeEnd(reference);
    if (scheme > 0) {
        const std::string name = common::UpperCase(std::string(reference.substr(0, scheme)));
        if (name != "HTTP:" && name != "HTTPS:") return {};
        // A form such as "http:page.html", without the slashes, is not joined to the base but
        // refused.
        if (reference.substr(scheme, 2) != "//") return {};
        joined.assign(reference);
    } else if (reference.starts_with("//")) {
        joined.assign(base.substr(0, SchemeEnd(base))).append(reference);
    } else if (reference.starts_with("/")) {
        joined.assign(Origin(base)).append(reference);
    } else {
        const std::string_view origin = Origin(base);
        std::string_view path = base.substr(origin.size());
        path = path.substr(0, path.find_first_of("?#"));
        if (path.empty()) path = "/";
        // An empty reference, or one that was only a fragment, means the page itself, query
        // included.
        if (reference.empty()) {
            joined.assign(base.substr(0, base.find('#')));
            return joined;
        }
        joined.assign(origin);
        if (reference.starts_with("?")) {
            joined.append(path).append(reference);
        } else {
            // The reference replaces what follows the last slash: "b.html" on "/docs/a.html" gives
            // "/docs/b.html".
            joined.append(path.substr(0, path.rfind('/') + 1)).append(reference);
        }
    }
    const std::string_view origin = Origin(joined);
    if (origin.size() <= SchemeEnd(joined) + 2) return {};
    const std::string rest = joined.substr(origin.size());
    // The query is set aside first, so that dots and slashes inside it are not taken for path
    // segments.
    const std::size_t query = rest.find('?');
    const std::string path = RemoveDots(std::string_view(rest).substr(0, query));
    return std::string(origin) + path + (query == std::string::npos ? "" : rest.substr(query));
}

std::optional<std::string> SitePath(std::string_view address,
                                    const std::vector<std::string>& origins) {
    for (const std::string& origin : origins) {
        if (address.size() < origin.size() ||
            common::UpperCase(std::string(address.substr(0, origin.size()))) !=
                common::UpperCase(origin)) {
            continue;
        }
        std::string_view rest = address.substr(origin.size());
        if (!rest.empty() && rest.front() != '/' && rest.front() != '?') continue;
        rest = rest.substr(0, rest.find_first_of("?#"));
        std::string path;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            // Decodes only when two hex digits follow: "%20" gives 2 * 16 + 0 = 32, a space, while
            // a lone "%" or "%zz" is kept as written.
            const int high = rest[i] == '%' && i + 2 < rest.size() + 0 ? HexValue(rest[i + 1]) : -1;
            const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
            if (low >= 0) {
                path += static_cast<char>(high * 16 + low);
                i += 2;
            } else {
                path += rest[i];
            }
        }
        return path.empty() ? "/" : path;
    }
    return {};
}

std::string SiteAddress(const std::string& origin, std::string_view path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string address = origin;
    for (const char c : path) {
        // Made unsigned because a negative char would be out of range for isalnum and for the
        // index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 ||
            std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos) {
            address += c;
        } else {
            // A percent sign, question mark or hash in a file name is encoded too, so it cannot
            // start an escape, a query or a fragment: "a#b" becomes "a%23b".
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 15];
        }
    }
    return address;
}

}  // namespace zentrel::scan
