#include "StyleSheet.h"

#include "ReferenceExtractor.h"
#include "WorkFile.h"

namespace zentrel::refs {

namespace {

constexpr const char* kWhiteSpace = " \t\r\n\f";

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

/// True when css holds word at position, compared without regard to ASCII case.
bool HasWordAt(const std::string& css, std::size_t position, const char* word) {
    for (std::size_t k = 0; word[k] != '\0'; ++k) {
        if (position + k >= css.size()) return false;
        char c = css[position + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k]) return false;
    }
    return true;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

/// Position of the quote that closes the string opening at position (escapes honoured),
/// or npos when the string is not closed.
std::size_t StringClose(const std::string& css, std::size_t position) {
    const char quote = css[position];
    for (std::size_t i = position + 1; i < css.size(); ++i) {
        if (css[i] == '\\') {
            ++i;
        } else if (css[i] == quote) {
            return i;
        }
    }
    return std::string::npos;
}

/// Adds the content of the string opening at position if it is closed; answers the position
/// after it.
std::size_t TakeString(const std::string& css, std::size_t position,
                       std::vector<std::string>& targets) {
    const std::size_t close = StringClose(css, position);
    if (close == std::string::npos) return css.size();
    const std::string target = Trimmed(css.substr(position + 1, close - position - 1));
    if (!target.empty()) targets.push_back(target);
    return close + 1;
}

/// Reads url( ... ) whose "(" is just before position; answers the position after it.
std::size_t TakeUrl(const std::string& css, std::size_t position,
                    std::vector<std::string>& targets) {
    const std::size_t first = css.find_first_not_of(kWhiteSpace, position);
    if (first == std::string::npos) return css.size();
    if (css[first] == '"' || css[first] == '\'') return TakeString(css, first, targets);
    const std::size_t close = css.find(')', first);
    if (close == std::string::npos) return css.size();
    const std::string target = Trimmed(css.substr(first, close - first));
    if (!target.empty()) targets.push_back(target);
    return close + 1;
}

}  // namespace

std::vector<std::string> StyleSheetTargets(const std::string& css) {
    std::vector<std::string> targets;
    std::size_t i = 0;
    while (i < css.size()) {
        const char c = css[i];
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            const std::size_t close = css.find("*/", i + 2);
            i = close == std::string::npos ? css.size() : close + 2;
        } else if (c == '"' || c == '\'') {
            const std::size_t close = StringClose(css, i);
            i = close == std::string::npos ? css.size() : close + 1;
        } else if (HasWordAt(css, i, "url(") && (i == 0 || !IsNameChar(css[i - 1]))) {
            i = TakeUrl(css, i + 4, targets);
        } else if (HasWordAt(css, i, "@import")) {
            i = css.find_first_not_of(kWhiteSpace, i + 7);
            if (i == std::string::npos) break;
            if (css[i] == '"' || css[i] == '\'') i = TakeString(css, i, targets);
        } else {
            ++i;
        }
    }
    return targets;
}

void ReferenceExtractor::ParseStyleSheet() {
    const std::string css = ReadWholeFile(m_program.ProgramFile("Zentrel.html"));
    for (const std::string& target : StyleSheetTargets(css)) {
        m_parser.FileSpec(target);
        const std::string file = m_parser.FileName();
        MakeAddition(m_parser.FilePath(), file, target);
    }
}

}  // namespace zentrel::refs
