#include "ConsoleView.h"

#include <cstdio>

namespace zentrel::cli {

namespace {
/// Redrawing the progress line more often than this only costs time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
}  // namespace

ConsoleView::ConsoleView(bool quiet, bool terminal)
    : m_quiet(quiet), m_terminal(terminal && !quiet) {}

void ConsoleView::MessagePosted(const std::string& text) {
    m_messages.push_back(text);
    if (m_quiet) return;
    ClearProgressLine();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ConsoleView::InitializeThinking(const std::string& caption) { m_caption = caption; }

void ConsoleView::UpdateThinking(int value, int maximum) {
    if (!m_terminal) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_lineShown && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    const int percent = maximum > 0 ? static_cast<int>(100.0 * value / maximum) : 0;
    std::fprintf(stderr, "\r\033[K%s... %d/%d (%d%%)", m_caption.c_str(), value, maximum, percent);
    std::fflush(stderr);
    m_lineShown = true;
}

void ConsoleView::RemoveThinking() { ClearProgressLine(); }

void ConsoleView::ClearProgressLine() {
    if (!m_lineShown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_lineShown = false;
}

}  // namespace zentrel::cli
