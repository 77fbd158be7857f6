#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace zentrel::cli {

/// text with every control written as an escape: \t, \n, \r, and \xHH for the other C0
/// bytes and DEL, for a C1 byte 0x80-0x9F outside a UTF-8 sequence and for each byte of
/// U+0080-U+009F in UTF-8 (\xc2\x9b), so a name taken from a site cannot move the cursor,
/// recolour or retitle the terminal it is shown on. Other bytes pass as they are.
std::string EscapeControls(std::string_view text);
/// text with only tab, line feed and carriage return written as \t, \n and \r: a field of a
/// tab-separated row that keeps its row and its column.
std::string EscapeRowBreaks(std::string_view text);
/// text as it is shown on the stream fd: EscapeControls when fd is a terminal, else the bytes
/// as they are.
std::string ForTerminal(int fd, std::string_view text);

/// While alive and fd is a terminal, what goes to out has its controls escaped as
/// EscapeControls does, except tab, line feed and the CR of a CR LF, which are the columns and
/// line ends of the output's own format; it is shown a line at a time. Elsewhere out is left
/// alone.
class TerminalFilter : private std::streambuf {
public:
    TerminalFilter(std::ostream& out, int fd);
    /// Shows the last line if it had no line end and restores out.
    ~TerminalFilter() override;
    TerminalFilter(const TerminalFilter&) = delete;
    TerminalFilter& operator=(const TerminalFilter&) = delete;

private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
    /// Writes one line (or the unended rest) escaped, keeping its line end.
    void Show(std::string_view text);

    std::ostream& m_out;
    std::streambuf* m_target = nullptr;
    /// The bytes after the last line end written.
    std::string m_pending;
};

}  // namespace zentrel::cli
