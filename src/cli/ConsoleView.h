#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/RunView.h"

namespace zentrel::cli {

/// The run's view on a console: run messages to stderr as they are posted (unless quiet) and,
/// on a terminal, a one-line progress display. Keeps every posted message for the JSON output.
class ConsoleView : public platform::QuietRunView {
public:
    ConsoleView(bool quiet, bool terminal);

    void MessagePosted(const std::string& text) override;
    void InitializeThinking(const std::string& caption) override;
    void UpdateThinking(int value, int maximum) override;
    void RemoveThinking() override;

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    void ClearProgressLine();

    bool m_quiet;
    bool m_terminal;
    std::vector<std::string> m_messages;
    std::string m_caption;
    bool m_lineShown = false;
    std::chrono::steady_clock::time_point m_lastDraw;
};

}  // namespace zentrel::cli
