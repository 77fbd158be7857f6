#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace zentrel::cli {

/// text with every control byte (below 0x20, and DEL) written as an escape: \t, \n, \r, and
/// \xHH for the others, so a name taken from a site cannot move the cursor, recolour or
/// retitle the terminal it is shown on.
std::string EscapeControls(std::string_view text);
/// text with only tab, line feed and carriage return written as \t, \n and \r: a field of a
/// tab-separated row that keeps its row and its column.
std::string EscapeRowBreaks(std::string_view text);
/// text as it is shown on the stream fd: EscapeControls when fd is a terminal, else the bytes
/// as they are.
std::string ForTerminal(int fd, std::string_view text);

/// While alive and fd is a terminal, what goes to out has its control bytes escaped as
/// EscapeControls does, except tab, line feed and the CR of a CR LF, which are the columns and
/// line ends of the output's own format. Elsewhere out is left alone.
class TerminalFilter : private std::streambuf {
public:
    TerminalFilter(std::ostream& out, int fd);
    /// Writes a carriage return still held (it ended the output) and restores out.
    ~TerminalFilter() override;
    TerminalFilter(const TerminalFilter&) = delete;
    TerminalFilter& operator=(const TerminalFilter&) = delete;

private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

    std::ostream& m_out;
    std::streambuf* m_target = nullptr;
    /// A carriage return waits for the next byte: before a line feed it is a line end.
    bool m_heldReturn = false;
};

}  // namespace zentrel::cli
