/*
 * Turns control bytes into visible escapes, for one string at a time or for all that is sent to a
 * stream. The string functions share one loop and differ only in the predicate that picks the
 * bytes. The filter installs itself as the stream's buffer, rewrites what arrives and passes it to
 * the buffer it replaced, which the destructor puts back. A flag carries a carriage return over to
 * the next write, since a CR LF may be split between two.
 */
#include "TerminalText.h"

#include <unistd.h>

#include <cstdio>

namespace zentrel::cli {

namespace {

// Takes an unsigned byte: as a signed char, the bytes from 0x80 up (UTF-8) would be negative and
// count as controls.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsRowBreak(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

void AppendEscape(std::string& out, unsigned char c) {
    switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            // Backslash, x, two digits and the closing zero: byte 0x1B gives \x1b.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
}

template <typename Predicate>
std::string Escape(std::string_view text, Predicate escaped) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (escaped(c)) {
            AppendEscape(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::string EscapeControls(std::string_view text) { return Escape(text, IsControl); }

std::string EscapeRowBreaks(std::string_view text) { return Escape(text, IsRowBreak); }

std::string ForTerminal(int fd, std::string_view text) {
    return ::isatty(fd) == 1 ? EscapeControls(text) : std::string(text);
}

TerminalFilter::TerminalFilter(std::ostream& out, int fd) : m_out(out) {
    // Without a terminal m_target stays null, which tells the destructor that there is nothing to
    // undo.
    if (::isatty(fd) == 1) m_target = m_out.rdbuf(this);
}

TerminalFilter::~TerminalFilter() {
    if (m_target == nullptr) return;
    if (m_heldReturn) m_target->sputn("\\r", 2);
    m_out.rdbuf(m_target);
    m_out.flush();
}

int TerminalFilter::overflow(int c) {
    // A call without a character still has to report success, so the result must differ from eof.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize TerminalFilter::xsputn(const char* text, std::streamsize count) {
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::streamsize i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // "a\r" then "\nb" passes on a real CR LF; "a\r" then "b" gives a, the escape \r and b.
        if (m_heldReturn) {
            m_heldReturn = false;
            if (c == '\n') {
                out += "\r\n";
                continue;
            }
            out += "\\r";
        }
        if (c == '\r') {
            m_heldReturn = true;
        } else if (c == '\t' || c == '\n' || !IsControl(c)) {
            out += static_cast<char>(c);
        } else {
            AppendEscape(out, c);
        }
    }
    m_target->sputn(out.data(), static_cast<std::streamsize>(out.size()));
    return count;
}

// A held carriage return stays held over a flush, as its line feed may still follow.
int TerminalFilter::sync() { return m_target->pubsync(); }

}  // namespace zentrel::cli
