#include "ScriptNames.h"

#include <array>

namespace zentrel::refs {

namespace {

constexpr std::size_t kEnd = std::string_view::npos;
constexpr std::size_t kShortestPart = 8;
constexpr std::size_t kLongestPart = 64;

// Byte classes, as bits: a token is a run of bytes of any class; a name part holds no "$".
constexpr std::uint8_t kDigit = 1;
constexpr std::uint8_t kUpper = 2;
constexpr std::uint8_t kLower = 4;
constexpr std::uint8_t kJoiner = 8;  // "-" and "_"
constexpr std::uint8_t kDollar = 16;

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kUpper;
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = kLower;
    classes['-'] = kJoiner;
    classes['_'] = kJoiner;
    classes['$'] = kDollar;
    return classes;
}();

std::uint8_t ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

/// True when a token of these classes and this size could be a distinctive part.
bool DistinctiveClasses(std::uint8_t classes, std::size_t size) {
    if (size < kShortestPart || size > kLongestPart || (classes & kDollar) != 0) return false;
    // Hashes of eight letters alone (Vite's) have both cases; longer words of both cases
    // are names in the code.
    return (classes & kDigit) != 0 ||
           (size == kShortestPart && (classes & kUpper) != 0 && (classes & kLower) != 0);
}

/// First bytes of the words that the constructs begin with: import, from, Worker, URL,
/// importScripts, SharedWorker, register.
bool MayBeKeyword(char c) {
    return c == 'i' || c == 'f' || c == 'W' || c == 'U' || c == 'S' || c == 'r';
}

/// One reading of one script.
class Reading {
public:
    Reading(std::string_view script, const NameParts& parts, ScriptFindings& findings)
        : m_text(script), m_parts(parts), m_out(findings) {}

    void Run() {
        const char* const text = m_text.data();
        const std::size_t size = m_text.size();
        const bool parts = !m_parts.Empty();
        std::size_t i = 0;
        while (i < size) {
            std::uint8_t classes = ClassOf(text[i]);
            if (classes == 0) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            for (++i; i < size; ++i) {
                const std::uint8_t next = ClassOf(text[i]);
                if (next == 0) break;
                classes |= next;
            }
            const std::size_t length = i - start;
            if (MayBeKeyword(text[start]) && Keyword(m_text.substr(start, length), start, i)) {
                continue;
            }
            if (parts && DistinctiveClasses(classes, length)) {
                const long part = m_parts.Find(m_text.substr(start, length));
                if (part >= 0) m_out.parts.push_back(static_cast<std::uint32_t>(part));
            }
        }
    }

private:
    /// Reads the construct that the token from start to end begins, if it is one; false
    /// when it is no word of one.
    bool Keyword(std::string_view token, std::size_t start, std::size_t end) {
        if (token == "import") {
            const std::size_t next = Blank(end);
            if (next < m_text.size() && m_text[next] == '(') {
                Arguments(next, ScriptNameBase::Script, false);
            } else {
                Literal(next, ScriptNameBase::Script);
            }
        } else if (token == "from") {
            Literal(Blank(end), ScriptNameBase::Script);
        } else if (token == "Worker" || token == "SharedWorker" ||
                   (token == "register" && m_text.substr(0, start).ends_with("serviceWorker."))) {
            Arguments(end, ScriptNameBase::Page, false);
        } else if (token == "URL") {
            ModuleUrl(Blank(end));
        } else if (token == "importScripts") {
            Arguments(end, ScriptNameBase::Script, true);
        } else {
            return false;
        }
        return true;
    }

    /// Past blanks and comments from position.
    std::size_t Blank(std::size_t position) const {
        std::size_t i = position;
        while (i < m_text.size()) {
            const char c = m_text[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i;
            } else if (m_text.compare(i, 2, "/*") == 0) {
                const std::size_t close = m_text.find("*/", i + 2);
                if (close == kEnd) return m_text.size();
                i = close + 2;
            } else {
                break;
            }
        }
        return i;
    }

    /// The string literal opening at position, plain (no escape, no ${}); answers the position
    /// after it, or kEnd when there is none.
    std::size_t PlainString(std::size_t position, std::string_view& value) const {
        if (position >= m_text.size()) return kEnd;
        const char quote = m_text[position];
        if (quote != '"' && quote != '\'' && quote != '`') return kEnd;
        const std::size_t close = m_text.find(quote, position + 1);
        if (close == kEnd) return kEnd;
        value = m_text.substr(position + 1, close - position - 1);
        if (value.empty() || value.find('\\') != kEnd || value.find('\n') != kEnd ||
            (quote == '`' && value.find("${") != kEnd)) {
            return kEnd;
        }
        return close + 1;
    }

    void Literal(std::size_t position, ScriptNameBase base) {
        std::string_view value;
        if (PlainString(position, value) != kEnd) m_out.names.push_back({base, value});
    }

    /// The string arguments of a call whose "(" is at or after position (every one when all,
    /// else the first).
    void Arguments(std::size_t position, ScriptNameBase base, bool all) {
        std::size_t i = Blank(position);
        if (i >= m_text.size() || m_text[i] != '(') return;
        for (;;) {
            std::string_view value;
            i = PlainString(Blank(i + 1), value);
            if (i == kEnd) return;
            m_out.names.push_back({base, value});
            i = Blank(i);
            if (!all || i >= m_text.size() || m_text[i] != ',') return;
        }
    }

    /// new URL("...", import.meta.url), its "(" at open.
    void ModuleUrl(std::size_t open) {
        if (open >= m_text.size() || m_text[open] != '(') return;
        std::string_view value;
        std::size_t i = PlainString(Blank(open + 1), value);
        if (i == kEnd) return;
        i = Blank(i);
        if (i >= m_text.size() || m_text[i] != ',') return;
        if (m_text.compare(Blank(i + 1), 15, "import.meta.url") != 0) return;
        m_out.names.push_back({ScriptNameBase::Script, value});
    }

    std::string_view m_text;
    const NameParts& m_parts;
    ScriptFindings& m_out;
};

}  // namespace

bool NameParts::Distinctive(std::string_view token) {
    std::uint8_t classes = 0;
    for (const char c : token) {
        const std::uint8_t next = ClassOf(c);
        if (next == 0) return false;
        classes |= next;
    }
    return DistinctiveClasses(classes, token.size());
}

bool NameParts::AddFile(std::string_view path, std::vector<std::uint32_t>& parts) {
    parts.clear();
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == kEnd ? path : path.substr(slash + 1);
    // The last part is the extension, when there are several.
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == kEnd || dot == 0 ? name : name.substr(0, dot);
    std::size_t start = 0;
    while (start <= stem.size()) {
        std::size_t end = stem.find_first_of(".~", start);
        if (end == kEnd) end = stem.size();
        const std::string_view part = stem.substr(start, end - start);
        if (Distinctive(part)) {
            const auto [at, added] =
                m_parts.try_emplace(std::string(part), static_cast<std::uint32_t>(m_parts.size()));
            parts.push_back(at->second);
        }
        start = end + 1;
    }
    return !parts.empty();
}

long NameParts::Find(std::string_view token) const {
    const auto found = m_parts.find(token);
    return found == m_parts.end() ? -1 : static_cast<long>(found->second);
}

void ReadScript(std::string_view script, const NameParts& parts, ScriptFindings& findings) {
    Reading(script, parts, findings).Run();
}

}  // namespace zentrel::refs
