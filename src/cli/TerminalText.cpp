/*
 * Rewrites control characters as visible escapes, in a string or on a whole output stream.
 * EscapeControls and TerminalFilter share AppendShown, which walks the text by UTF-8 sequence.
 * TerminalFilter puts itself in place of the stream's buffer, gathers bytes in m_pending until a
 * line feed arrives and sends each finished line through Show to the original buffer. Its
 * destructor still uses the stream, so the stream must outlive the filter.
 */
#include "TerminalText.h"

#include <unistd.h>

#include <cstdio>

#include "common/Utf8Text.h"

namespace zentrel::cli {

namespace {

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
            // Room for the backslash, the x, two hex digits and the closing zero; an unsigned char
            // never needs a third digit.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        }
    }
}

/// Whether the bytes of text at i are a C1 control: a byte 0x80-0x9F that is no part of a
/// UTF-8 sequence (an 8-bit terminal acts on it) or U+0080-U+009F in UTF-8. length receives
/// the bytes that belong together there.
bool IsC1(std::string_view text, std::size_t i, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[i]);
    length = common::Utf8Length(text, i);
    if (length == 0) {
        // A stray byte counts as one, so the loop in AppendShown still advances.
        length = 1;
        return c >= 0x80 && c <= 0x9F;
    }
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the lead byte and an upper bound on the
    // second are enough. C2 A0, the no-break space, passes.
    return length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

/// Appends text with its C0 and C1 controls escaped, except tabs when keepTabs.
void AppendShown(std::string& out, std::string_view text, bool keepTabs) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (IsControl(c) && !(keepTabs && c == '\t')) {
                AppendEscape(out, c);
            } else {
                out += text[i];
            }
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (IsC1(text, i, length)) {
            for (std::size_t k = i; k < i + length; ++k) {
                AppendEscape(out, static_cast<unsigned char>(text[k]));
            }
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendShown(out, text, false);
    return out;
}

std::string EscapeRowBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte cannot hit the inside of a UTF-8 sequence, whose bytes are all 0x80 or
    // above.
    for (const char ch : text) {
        if (IsRowBreak(static_cast<unsigned char>(ch))) {
            AppendEscape(out, static_cast<unsigned char>(ch));
        } else {
            out += ch;
        }
    }
    return out;
}

std::string ForTerminal(int fd, std::string_view text) {
    return ::isatty(fd) == 1 ? EscapeControls(text) : std::string(text);
}

TerminalFilter::TerminalFilter(std::ostream& out, int fd) : m_out(out) {
    // m_target stays null when fd is no terminal, which tells the destructor that there is nothing
    // to restore.
    if (::isatty(fd) == 1) m_target = m_out.rdbuf(this);
}

TerminalFilter::~TerminalFilter() {
    if (m_target == nullptr) return;
    Show(m_pending);
    m_out.rdbuf(m_target);
    m_out.flush();
}

// No put area is set up, so single characters arrive here and join the line gathering in xsputn.
// An eof carries no character and is answered with another value, which means success.
int TerminalFilter::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

// Reports the whole count as taken even while bytes wait in m_pending.
std::streamsize TerminalFilter::xsputn(const char* text, std::streamsize count) {
    m_pending.append(text, static_cast<std::size_t>(count));
    // Whole lines only: a UTF-8 sequence or a CR LF is never cut between two writes.
    const std::size_t end = m_pending.rfind('\n');
    if (end == std::string::npos) return count;
    std::string_view lines(m_pending.data(), end + 1);
    while (!lines.empty()) {
        const std::size_t lineEnd = lines.find('\n');
        Show(lines.substr(0, lineEnd + 1));
        lines.remove_prefix(lineEnd + 1);
    }
    // lines is a view into m_pending, so the erase has to wait for the loop to end. For
    // "ab\ncd\ne" end is 5: two lines are shown and "e" stays.
    m_pending.erase(0, end + 1);
    return count;
}

void TerminalFilter::Show(std::string_view text) {
    std::string_view ending;
    // The longer ending is tried first; otherwise the CR of a CR LF would stay in the text and be
    // shown as an escape.
    for (const std::string_view lineEnd : {"\r\n", "\n"}) {
        if (text.ends_with(lineEnd)) {
            ending = lineEnd;
            break;
        }
    }
    std::string out;
    out.reserve(text.size());
    AppendShown(out, text.substr(0, text.size() - ending.size()), true);
    out += ending;
    m_target->sputn(out.data(), static_cast<std::streamsize>(out.size()));
}

// Flushes what was already shown; an unfinished line stays in m_pending until its line feed or the
// destructor.
int TerminalFilter::sync() { return m_target->pubsync(); }

}  // namespace zentrel::cli
