/*
 * Finds the addresses in CSS text in one pass from left to right and files each one as a
 * reference. StyleSheetTargets looks at what starts at the current character, and the Take helpers
 * return the position where the scan goes on, which is the end of the text when something is
 * unclosed. Targets are views, so the stylesheet must outlive them; ParseStyleSheet keeps it in a
 * local string until the last one is filed.
 */
#include "StyleSheet.h"

#include "ReferenceExtractor.h"

namespace zentrel::refs {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\f";
constexpr std::size_t kEnd = std::string_view::npos;

// A "url(" right after one of these characters is the tail of a longer name, so "myurl(x)" yields
// no target.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

/// True when css holds word at position, compared without regard to ASCII case.
bool HasWordAt(std::string_view css, std::size_t position, std::string_view word) {
    // position must not lie past the end of css, or the unsigned subtraction would wrap around.
    if (css.size() - position < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = css[position + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Only css is lowered, so word has to be given in lower case.
        if (c != word[k]) return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == kEnd) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

void Add(std::string_view target, std::vector<std::string_view>& targets) {
    target = Trimmed(target);
    // Blank targets end here, so url() and url("") add nothing.
    if (!target.empty()) targets.push_back(target);
}

/// Position of the quote that closes the string opening at position (escapes honoured),
/// or kEnd when the string is not closed.
std::size_t StringClose(std::string_view css, std::size_t position) {
    const char quote = css[position];
    for (std::size_t i = position + 1; i < css.size(); ++i) {
        if (css[i] == '\\') {
            // Steps over the escaped character, so \" does not close the string.
            ++i;
        } else if (css[i] == quote) {
            return i;
        }
    }
    return kEnd;
}

/// Adds the content of the string opening at position if it is closed; answers the position
/// after it.
std::size_t TakeString(std::string_view css, std::size_t position,
                       std::vector<std::string_view>& targets) {
    const std::size_t close = StringClose(css, position);
    if (close == kEnd) return css.size();
    Add(css.substr(position + 1, close - position - 1), targets);
    return close + 1;
}

/// Reads url( ... ) whose "(" is just before position; answers the position after it.
std::size_t TakeUrl(std::string_view css, std::size_t position,
                    std::vector<std::string_view>& targets) {
    const std::size_t first = css.find_first_not_of(kWhiteSpace, position);
    if (first == kEnd) return css.size();
    // The quotes allow a ")" within the address, as in url("a)b"). The position returned is just
    // after the closing quote; the main loop then passes the final ")" as an ordinary character.
    if (css[first] == '"' || css[first] == '\'') return TakeString(css, first, targets);
    const std::size_t close = css.find(')', first);
    if (close == kEnd) return css.size();
    Add(css.substr(first, close - first), targets);
    return close + 1;
}

}  // namespace

void StyleSheetTargets(std::string_view css, std::vector<std::string_view>& targets) {
    std::size_t i = 0;
    while (i < css.size()) {
        const char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            const std::size_t close = css.find("*/", i + 2);
            i = close == kEnd ? css.size() : close + 2;
        } else if (c == '"' || c == '\'') {
            const std::size_t close = StringClose(css, i);
            // Skipping the whole string keeps a "url(" written inside it from being taken as a
            // target.
            i = close == kEnd ? css.size() : close + 1;
        } else if ((c == 'u' || c == 'U') && HasWordAt(css, i, "url(") &&
                   (i == 0 || !IsNameChar(css[i - 1]))) {
            i = TakeUrl(css, i + 4, targets);
        } else if (c == '@' && HasWordAt(css, i, "@import")) {
            i = css.find_first_not_of(kWhiteSpace, i + 7);
            if (i == kEnd) break;
            // Without a quote, i stays on the next character, so the form @import url(...) is
            // picked up by the url branch on the next turn.
            if (css[i] == '"' || css[i] == '\'') i = TakeString(css, i, targets);
        } else {
            ++i;
        }
    }
}

void ReferenceExtractor::ParseStyleSheet() {
    const std::string css = m_services.TakePage();
    std::vector<std::string_view> targets;
    StyleSheetTargets(css, targets);
    for (const std::string_view target : targets) FileValue(target);
}

}  // namespace zentrel::refs
