/*
 * Cuts a fuzz input into headed parts and breaks their text into words, lines and settings. The
 * parts are views into the input, which must outlive them, while Lines and HeaderArgument return
 * copies.
 */
#include "FuzzParts.h"

#include <algorithm>

#include "settings/SettingKeys.h"

namespace zentrel::fuzz {

namespace {

constexpr std::string_view kHeader = "@@ ";

}  // namespace

std::vector<FuzzPart> SplitParts(std::string_view input) {
    std::vector<std::size_t> headers;
    if (input.starts_with(kHeader)) headers.push_back(0);
    for (std::size_t found = input.find("\n@@ "); found != std::string_view::npos;
         found = input.find("\n@@ ", found + 1)) {
        // The match begins at the line end, so the header itself starts one byte later.
        headers.push_back(found + 1);
    }
    // A body ends before the line end that precedes the next header.
    const auto bodyEnd = [&](std::size_t next) {
        if (next == headers.size()) return input.size();
        // A header at offset 0 has no line end before it, and subtracting one would wrap.
        return headers[next] == 0 ? 0 : headers[next] - 1;
    };
    // This part is present even for empty input, so callers may use parts.front() unchecked.
    std::vector<FuzzPart> parts{{{}, input.substr(0, bodyEnd(0))}};
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const std::size_t textStart = headers[i] + kHeader.size();
        const std::size_t lineEnd = std::min(input.find('\n', textStart), input.size());
        const std::size_t end = bodyEnd(i + 1);
        // In "@@ map\n@@ set" the first header line ends at 6 and so does its body; without the
        // limit the body would start at 7 and its length would wrap.
        const std::size_t bodyStart = std::min(lineEnd + 1, end);
        parts.push_back({input.substr(textStart, lineEnd - textStart),
                         input.substr(bodyStart, end - bodyStart)});
    }
    return parts;
}

std::string_view HeaderKind(std::string_view header) { return header.substr(0, header.find(' ')); }

std::string HeaderArgument(std::string_view header) {
    const std::size_t blank = header.find(' ');
    return blank == std::string_view::npos ? std::string() : std::string(header.substr(blank + 1));
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final LF adds no empty line, but blank lines inside count: "a\n\nb\n" gives "a", "" and
    // "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void ApplySettings(common::Program& program, std::string_view text,
                   const std::vector<std::string>& refused) {
    for (const std::string& line : Lines(text)) {
        // Only the first equals sign splits, so "A=b=c" sets A to "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        if (std::find(refused.begin(), refused.end(), key) != refused.end()) continue;
        settings::ApplySetting(program, key, line.substr(equals + 1));
    }
}

}  // namespace zentrel::fuzz
