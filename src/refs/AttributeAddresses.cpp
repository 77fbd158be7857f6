/*
 * Finds the addresses inside two attribute values that hold more than an address: the candidate
 * list of a srcset and the content of a meta refresh. Both readers move an index through the text
 * once and answer with views into it, so the caller must keep the text alive while it uses them.
 */
#include "AttributeAddresses.h"

namespace zentrel::refs {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsHtmlBlank(text[i])) ++i;
    return i;
}

// The bounds check lets callers look past the end of the text; lower must be a lowercase ASCII
// letter.
bool IsLetter(std::string_view text, std::size_t i, char lower) {
    return i < text.size() && (text[i] == lower || text[i] == lower - 'a' + 'A');
}

}  // namespace

std::string_view TrimHtmlBlanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsHtmlBlank(text[first])) ++first;
    // Stopping at first makes a text of blanks come out empty.
    std::size_t last = text.size();
    while (last > first && IsHtmlBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

void SrcSetAddresses(std::string_view value, std::vector<std::string_view>& addresses) {
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (IsHtmlBlank(value[i]) || value[i] == ',')) ++i;
        if (i == value.size()) break;
        const std::size_t start = i;
        while (i < value.size() && !IsHtmlBlank(value[i])) ++i;
        // Only a blank ends the address, so commas inside it are kept: "a,b.png 2x" gives
        // "a,b.png". It has at least one character here, as back() needs.
        std::string_view address = value.substr(start, i - start);
        if (address.back() == ',') {
            // "a.png," ends the candidate without descriptors.
            while (!address.empty() && address.back() == ',') address.remove_suffix(1);
        } else {
            // Descriptors run to the next comma outside parentheses.
            bool inParentheses = false;
            // In "a.png 1x, b.png 2x" this stops at the comma at 8; the next round skips it and
            // the blank, and starts at 10.
            for (; i < value.size(); ++i) {
                const char c = value[i];
                if (c == '(') inParentheses = true;
                if (c == ')') inParentheses = false;
                if (c == ',' && !inParentheses) break;
            }
        }
        if (!address.empty()) addresses.push_back(address);
    }
}

std::string_view RefreshAddress(std::string_view content) {
    std::size_t i = SkipBlanks(content, 0);
    // The delay: digits, then digits and dots (".5" counts).
    const std::size_t delay = i;
    while (i < content.size() && (IsDigit(content[i]) || content[i] == '.')) ++i;
    if (i == delay) return {};
    if (i == content.size()) return {};
    // Something must separate the delay from the rest, so "5x" is not valid.
    if (content[i] != ';' && content[i] != ',' && !IsHtmlBlank(content[i])) return {};
    i = SkipBlanks(content, i);
    // At most one separator is skipped, and blanks alone will do: "5 next.html" gives "next.html".
    if (i < content.size() && (content[i] == ';' || content[i] == ','))
        i = SkipBlanks(content, i + 1);
    std::string_view address = content.substr(i);
    // "url =" in front of the address is optional; without "=" the word is the address.
    if (IsLetter(content, i, 'u') && IsLetter(content, i + 1, 'r') &&
        IsLetter(content, i + 2, 'l')) {
        std::size_t j = SkipBlanks(content, i + 3);
        // "5; url=next.html" has its "=" at 6, so the address starts at 7, while "5; urls.html"
        // keeps the whole word.
        if (j < content.size() && content[j] == '=') {
            j = SkipBlanks(content, j + 1);
            address = content.substr(j);
        }
    }
    if (!address.empty() && (address.front() == '"' || address.front() == '\'')) {
        const char quote = address.front();
        address.remove_prefix(1);
        const std::size_t close = address.find(quote);
        // Text after the closing quote is dropped; without a closing quote the rest counts as the
        // address.
        if (close != std::string_view::npos) address = address.substr(0, close);
    }
    return TrimHtmlBlanks(address);
}

}  // namespace zentrel::refs
