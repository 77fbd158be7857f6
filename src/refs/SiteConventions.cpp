/*
 * Recognises the files that servers and crawlers request by convention, and pulls addresses out of
 * the text of some of them. ConventionalReading tells which kind of reading a name calls for, and
 * the extractors append what they find to the caller's list without clearing it. They work on
 * views of the text and copy only the addresses they keep. SplitWebAddress cuts an absolute
 * address into host and path, both still views of its argument.
 */
#include "SiteConventions.h"

#include "CharacterReferences.h"
#include "common/PathHelpers.h"
#include "common/PathIndex.h"

namespace zentrel::refs {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

/// Files the server or a crawler asks for at the root of every site.
constexpr std::string_view kRootNames[] = {"404.html",    "favicon.ico",      "robots.txt",
                                           "sitemap.xml", "site.webmanifest", "manifest.json",
                                           "CNAME",       ".nojekyll",        ".htaccess"};

constexpr std::string_view kTouchIconStart = "apple-touch-icon";
constexpr std::string_view kTouchIconEnd = ".png";
constexpr std::string_view kWellKnown = ".well-known/";

bool Same(std::string_view a, std::string_view b, bool ignoreCase) {
    return common::PathKeyRules{ignoreCase}(a, b);
}

bool Starts(std::string_view text, std::string_view start, bool ignoreCase) {
    return text.size() >= start.size() && Same(text.substr(0, start.size()), start, ignoreCase);
}

bool Ends(std::string_view text, std::string_view end, bool ignoreCase) {
    // The size test must come first: for a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= end.size() &&
           Same(text.substr(text.size() - end.size()), end, ignoreCase);
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // The second search cannot fail, because a non-blank byte was found above.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// Calls take(line) for every line of text, whatever its line ends.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
    std::size_t start = 0;
    while (start < text.size()) {
        // "\r" and "\n" each end a line, so "a\r\nb" gives "a", an empty line and "b". The take
        // functions must therefore put up with empty lines.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        take(text.substr(start, end - start));
        start = end + 1;
    }
}

/// The first blank-separated word of text; text is left at what follows it.
std::string_view TakeWord(std::string_view& text) {
    text = Trim(text);
    // When no blank follows, find_first_of gives npos and min turns it into the full size. Blank
    // or empty text gives an empty word and leaves text empty.
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

}  // namespace

bool IsConventionalFile(std::string_view name, bool ignoreCase) {
    // This comes before the slash test, which would refuse these names. The bare folder
    // ".well-known/" does not count; something must follow it.
    if (Starts(name, kWellKnown, ignoreCase)) return name.size() > kWellKnown.size();
    if (name.find('/') != std::string_view::npos) return false;
    for (const std::string_view root : kRootNames) {
        if (Same(name, root, ignoreCase)) return true;
    }
    // Accepts the sized variants too, such as "apple-touch-icon-152x152.png".
    return Starts(name, kTouchIconStart, ignoreCase) && Ends(name, kTouchIconEnd, ignoreCase);
}

ConventionReading ConventionalReading(std::string_view name, bool ignoreCase) {
    // Whole names are compared, so "docs/robots.txt" is not read as a robots file.
    if (Same(name, "robots.txt", ignoreCase)) return ConventionReading::Robots;
    if (Same(name, "sitemap.xml", ignoreCase)) return ConventionReading::Sitemap;
    if (Same(name, "site.webmanifest", ignoreCase) || Same(name, "manifest.json", ignoreCase)) {
        return ConventionReading::Manifest;
    }
    if (Same(name, ".htaccess", ignoreCase)) return ConventionReading::ServerConfig;
    return ConventionReading::None;
}

void RobotsSitemaps(std::string_view text, std::vector<std::string>& addresses) {
    ForEachLine(text, [&](std::string_view line) {
        // Without a "#", find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        if (!common::UpperEquals(Trim(line.substr(0, colon)), "SITEMAP")) return;
        const std::string_view value = Trim(line.substr(colon + 1));
        if (!value.empty()) addresses.emplace_back(value);
    });
}

void SitemapLocations(std::string_view text, std::vector<std::string>& addresses) {
    constexpr std::string_view open = "<loc>";
    constexpr std::string_view close = "</loc>";
    std::size_t at = 0;
    while (true) {
        const std::size_t tag = text.find('<', at);
        if (tag == std::string_view::npos) return;
        // Comments are jumped over whole, so a <loc> inside one adds nothing. An unclosed comment
        // ends the reading, with the addresses found so far kept.
        if (text.compare(tag, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", tag + 4);
            if (end == std::string_view::npos) return;
            at = end + 3;
            continue;
        }
        at = tag + 1;
        // Only the exact tag "<loc>" matches; at has already moved past this "<", so the search
        // goes on from the next one.
        if (text.compare(tag, open.size(), open) != 0) continue;
        const std::size_t start = tag + open.size();
        const std::size_t end = text.find(close, start);
        if (end == std::string_view::npos) return;
        std::string_view value = Trim(text.substr(start, end - start));
        // A CDATA section holds the address as written.
        std::string decoded;
        if (value.starts_with("<![CDATA[") && value.ends_with("]]>")) {
            decoded.assign(Trim(value.substr(9, value.size() - 12)));
        } else {
            DecodeCharacterReferences(value, decoded);
        }
        if (!decoded.empty()) addresses.push_back(std::move(decoded));
        at = end + close.size();
    }
}

void ErrorDocuments(std::string_view text, std::vector<std::string>& addresses) {
    ForEachLine(text, [&](std::string_view line) {
        // TakeWord moves line forward, so the order of these calls matters. In "ErrorDocument 404
        // /missing.html" the first call takes the directive, the second "404", and "/missing.html"
        // remains. A line starting with "#" fails this test.
        if (!common::UpperEquals(TakeWord(line), "ERRORDOCUMENT")) return;
        TakeWord(line);  // the status code
        const std::string_view document = Trim(line);
        if (document.empty() || document.front() == '"') return;
        // Takes one word, so text after the document is dropped.
        addresses.emplace_back(TakeWord(line));
    });
}

std::optional<WebAddress> SplitWebAddress(std::string_view address) {
    std::size_t skip = 0;
    if (common::UpperStartsWith(address, "HTTP://")) {
        skip = 7;
    } else if (common::UpperStartsWith(address, "HTTPS://")) {
        skip = 8;
    } else {
        return std::nullopt;
    }
    const std::string_view rest = address.substr(skip);
    const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
    if (end == 0) return std::nullopt;
    std::string_view path = rest.substr(end);
    // "http://host?x" names the root page as "http://host/?x" does.
    if (!path.empty() && path.front() != '/') path = {};
    return WebAddress{rest.substr(0, end), path};
}

}  // namespace zentrel::refs
