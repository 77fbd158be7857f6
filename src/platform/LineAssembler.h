#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace zentrel::platform {

/// Cuts a byte stream that arrives in pieces into lines: each LF ends a line, a CR just
/// before it belongs to the line end.
class LineAssembler {
public:
    using LineHandler = std::function<void(const std::string&)>;

    /// maxLine: the longest line kept; a longer one makes Feed answer false.
    explicit LineAssembler(std::size_t maxLine = std::numeric_limits<std::size_t>::max())
        : m_maxLine(maxLine) {}

    /// Feeds bytes; onLine receives every line they complete, without its line end. False
    /// when a line has grown beyond the maximum without ending (the rest is not read).
    bool Feed(std::string_view bytes, const LineHandler& onLine) {
        for (char c : bytes) {
            if (c != '\n') {
                // One byte of slack for the CR of the line end.
                if (m_pending.size() > m_maxLine) return false;
                m_pending.push_back(c);
                continue;
            }
            if (!m_pending.empty() && m_pending.back() == '\r') m_pending.pop_back();
            std::string line;
            line.swap(m_pending);
            onLine(line);
        }
        return true;
    }

    /// Hands over a last line that had no line end, if any.
    void Flush(const LineHandler& onLine) {
        if (m_pending.empty()) return;
        if (m_pending.back() == '\r') m_pending.pop_back();
        std::string line;
        line.swap(m_pending);
        onLine(line);
    }

    void Clear() { m_pending.clear(); }

private:
    std::size_t m_maxLine;
    std::string m_pending;
};

}  // namespace zentrel::platform
