#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "KnownPages.h"
#include "common/Program.h"
#include "platform/RunView.h"

namespace zentrel::cli {

/// How much of a run the console shows.
struct ConsoleMode {
    /// Nothing but errors on stderr.
    bool quiet = false;
    /// Run messages on a terminal too.
    bool verbose = false;
    /// stderr is a terminal: one progress line, redrawn in place.
    bool terminal = false;
};

/// The run's view on a console. On a terminal: one progress line on stderr (phase,
/// directories, pages scanned of pages known, references, invalid so far, elapsed time) and
/// the run messages only when verbose; elsewhere the messages as they are posted. Keeps every
/// posted message for the exports, and why a stopped run stopped.
class ConsoleView : public platform::QuietRunView {
public:
    ConsoleView(const common::Program& program, ConsoleMode mode);

    void MessagePosted(const std::string& text) override;
    void InitializeThinking(const std::string& caption) override;
    void UpdateThinking(int value, int maximum) override;
    void RemoveThinking() override;
    void ProgressChanged(const platform::RunProgress& progress) override;
    void TraceLine(const std::string& line) override;
    void TraceCleared() override { m_trace.clear(); }

    /// Clears the progress line and, unless quiet, prints the summary line of the run, addition
    /// at its end.
    void Finish(const char* outcome, const std::string& addition);
    const std::vector<std::string>& Messages() const { return m_messages; }
    /// The last message posted before the run was seen stopping, e.g. "Unable to read start
    /// file"; empty when the run was never stopped.
    const std::string& StopReason() const { return m_stopReason; }

    /// Keeps every line of the host trace from now on (--trace).
    void KeepTrace() { m_keepTrace = true; }
    /// The whole trace of the run, not only the lines the trace window holds.
    const std::vector<std::string>& TraceLines() const { return m_trace; }

private:
    void Draw(bool force);
    void ClearLine();
    double Seconds() const;

    const common::Program& m_program;
    ConsoleMode m_mode;
    KnownPages m_knownPages;
    std::vector<std::string> m_messages;
    std::string m_stopReason;
    bool m_stopSeen = false;
    platform::RunProgress m_progress;
    std::string m_phase;
    int m_value = 0;
    int m_maximum = 0;
    bool m_keepTrace = false;
    std::vector<std::string> m_trace;
    bool m_lineShown = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};

}  // namespace zentrel::cli
