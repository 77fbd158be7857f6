#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zentrel::platform {

/// Cuts a byte stream that arrives in pieces into lines: each LF ends a line, a CR just
/// before it belongs to the line end.
class LineAssembler {
public:
    using LineHandler = std::function<void(const std::string&)>;

    /// Feeds bytes; onLine receives every line they complete, without its line end.
    void Feed(std::string_view bytes, const LineHandler& onLine) {
        for (char c : bytes) {
            if (c != '\n') {
                m_pending.push_back(c);
                continue;
            }
            if (!m_pending.empty() && m_pending.back() == '\r') m_pending.pop_back();
            std::string line;
            line.swap(m_pending);
            onLine(line);
        }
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
    std::string m_pending;
};

}  // namespace zentrel::platform
