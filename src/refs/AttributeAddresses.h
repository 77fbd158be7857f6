#pragma once

#include <string_view>
#include <vector>

namespace zentrel::refs {

/// True for the blanks of HTML: space, tab, line feed, form feed and carriage return.
constexpr bool IsHtmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

/// text without the HTML blanks at its start and end.
std::string_view TrimHtmlBlanks(std::string_view text);

/// Appends to addresses the address of each candidate of a srcset or imagesrcset value
/// ("a.png 1x, b.png 2x"): the text up to its first blank, trailing commas dropped.
void SrcSetAddresses(std::string_view value, std::vector<std::string_view>& addresses);

/// The address in the content of a meta refresh ("5; url=next.html"), as a browser reads
/// it; empty when the content names none (the page refreshes itself) or is not valid.
std::string_view RefreshAddress(std::string_view content);

}  // namespace zentrel::refs
