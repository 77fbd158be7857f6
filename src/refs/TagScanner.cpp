#include <algorithm>
#include <cstring>

#include "ReferenceExtractor.h"
#include "WorkFile.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

/// Blanks between attributes: spaces, and the tabs and form feeds that HTML allows there too.
constexpr const char* kBlanks = " \t\f";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

/// Position of the first occurrence of keyword in upperTag that stands as an attribute name:
/// at the start or after a blank or "/", followed by optional blanks and "=".
std::size_t FindAttributeName(const std::string& upperTag, const std::string& keyword) {
    for (std::size_t at = upperTag.find(keyword); at != std::string::npos;
         at = upperTag.find(keyword, at + 1)) {
        if (at > 0 && !IsBlank(upperTag[at - 1]) && upperTag[at - 1] != '/') continue;
        std::size_t next = at + keyword.size();
        while (next < upperTag.size() && IsBlank(upperTag[next])) ++next;
        if (next < upperTag.size() && upperTag[next] == '=') return at;
    }
    return std::string::npos;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

void ReferenceExtractor::ParseFile() {
    // The page is held in memory, so a map file fetched into the work file mid-scan is harmless.
    const std::string buffer = ReadWholeFile(m_program.ProgramFile("Zentrel.html"));

    // Text before the first "<" is skipped; the last character never opens a tag.
    const std::size_t size = buffer.size();
    const char* const text = buffer.data();
    const void* first = size > 1 ? std::memchr(text, '<', size - 1) : nullptr;
    if (first == nullptr) return;

    // From here on every ">" ends a tag and every "<" restarts one: a tag runs from just
    // after the last "<" before its ">". Line breaks inside a tag read as blanks.
    std::string tag;
    std::size_t start = static_cast<std::size_t>(static_cast<const char*>(first) - text) + 1;
    while (start < size) {
        const void* close = std::memchr(text + start, '>', size - start);
        if (close == nullptr) break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(close) - text);
        const void* reopen = ::memrchr(text + start, '<', end - start);
        if (reopen != nullptr) {
            start = static_cast<std::size_t>(static_cast<const char*>(reopen) - text) + 1;
        }
        tag.assign(buffer, start, end - start);
        std::replace_if(
            tag.begin(), tag.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        CheckCommand(tag);
        start = end + 1;
    }
}

void ReferenceExtractor::CheckCommand(const std::string& command) {
    m_services.MessageHandler(true, "Check Command: " + command);
    const std::string upper = common::UpperCase(command);
    for (const auto& keyword : m_program.lstCheckCommand.Items()) {
        if (keyword == "VALUE" && m_program.options.IGNORE_VALUE != 0) continue;
        const std::size_t at = FindAttributeName(upper, keyword);
        if (at != std::string::npos) {
            ParseObject(at + 1, command);
            return;
        }
    }
}

void ReferenceExtractor::ParseObject(std::size_t startPoint, const std::string& command) {
    m_services.MessageHandler(true, "ParseObject: " + command);
    if (startPoint == 0) return;
    std::size_t i = command.find('=', startPoint - 1);
    if (i == std::string::npos) return;
    i = command.find_first_not_of(kBlanks, i + 1);
    if (i == std::string::npos) return;

    std::string value;
    const char quote = command[i];
    if (quote == '"' || quote == '\'') {
        const std::size_t close = command.find(quote, i + 1);
        if (close == std::string::npos) return;  // an unclosed value yields nothing
        value = command.substr(i + 1, close - i - 1);
    } else {
        const std::size_t end = command.find_first_of(kBlanks, i);
        value = command.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    value = TrimBlanks(value);
    if (value.empty()) return;

    m_parser.FileSpec(value);
    const std::string file = m_parser.FileName();
    MakeAddition(m_parser.FilePath(), file, value);
}

}  // namespace zentrel::refs
