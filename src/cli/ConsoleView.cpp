/*
 * Turns the events of a run into text on stderr. Progress events store what they bring (phase,
 * step, counters) and then call Draw, which decides from the mode and the time since the last
 * drawing whether to rebuild the progress line from that stored state. A message takes the line
 * away first and has it drawn again below itself. Finish ends the redrawing for good and prints
 * the totals.
 */
#include "ConsoleView.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "TerminalText.h"
#include "scan/SiteBounds.h"

namespace zentrel::cli {

namespace {

/// Redrawing the progress line more often than this only costs time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

void WriteErr(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

/// Columns of the terminal; a longer line would wrap and could not be redrawn in place.
std::size_t TerminalColumns() {
    winsize size{};
    // A width of 0 or 1 counts as unknown and gives 80, so Draw can subtract one and still have a
    // column left.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) return size.ws_col;
    return 80;
}

}  // namespace

ConsoleView::ConsoleView(const common::Program& program, ConsoleMode mode)
    : m_program(program),
      m_mode(mode),
      m_knownPages(program),
      m_start(std::chrono::steady_clock::now()) {
    // Quiet wins over terminal: with terminal off, Draw returns at once and no progress line is
    // ever written.
    if (m_mode.quiet) m_mode.terminal = false;
}

void ConsoleView::MessagePosted(const std::string& text) {
    // Tested before text is stored, so the reason is the message posted before this one: with A
    // and B held and the flag set, posting C records B. While no message is held yet, the test is
    // repeated at the next post.
    if (!m_stopSeen && m_program.state.AbortFlag.load() && !m_messages.empty()) {
        m_stopSeen = true;
        m_stopReason = m_messages.back();
    }
    m_messages.push_back(text);
    if (m_mode.quiet || (m_mode.terminal && !m_mode.verbose)) return;
    ClearLine();
    // A name in a message comes from the site: on a terminal its control bytes are shown.
    WriteErr((m_mode.terminal ? EscapeControls(text) : text) + '\n');
    if (m_mode.terminal) Draw(true);
}

void ConsoleView::InitializeThinking(const std::string& caption) {
    m_phase = caption;
    // A maximum of 0 keeps the step out of the line until UpdateThinking brings one.
    m_value = m_maximum = 0;
    Draw(true);
}

void ConsoleView::TraceLine(const std::string& line) {
    if (m_keepTrace) m_trace.push_back(line);
}

void ConsoleView::UpdateThinking(int value, int maximum) {
    m_value = value;
    m_maximum = maximum;
    Draw(false);
}

void ConsoleView::RemoveThinking() { m_maximum = 0; }

void ConsoleView::ProgressChanged(const platform::RunProgress& progress) {
    // Compared before m_phase is overwritten; a new phase is drawn at once, while mere counter
    // changes wait for the redraw interval.
    const bool newPhase = m_phase != progress.phase;
    m_progress = progress;
    m_phase = progress.phase;
    m_maximum = 0;
    Draw(newPhase);
}

double ConsoleView::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void ConsoleView::Draw(bool force) {
    if (!m_mode.terminal || m_phase.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    // The interval holds only while a line is on screen; after ClearLine the next event draws
    // without waiting.
    if (!force && m_lineShown && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    // Pages are counted only for a line that is drawn: a quiet run pays nothing for them.
    m_knownPages.Update();
    const int elapsed = static_cast<int>(Seconds());
    char step[48] = "";
    if (m_maximum > 0) std::snprintf(step, sizeof step, " %d/%d", m_value, m_maximum);
    char clock[32];
    // 125 seconds are shown as 2:05.
    std::snprintf(clock, sizeof clock, "%d:%02d ", elapsed / 60, elapsed % 60);
    char counts[200];
    std::snprintf(counts, sizeof counts,
                  ": %zu directories, %zu of %zu pages, %zu references, %zu invalid",
                  m_progress.directoriesListed, m_progress.pagesScanned, m_knownPages.Count(),
                  m_program.ReferenceCount(), m_program.InvalidReferences.Count());
    std::string line = clock + m_phase + step + counts;
    // One column stays free so that the cursor does not wrap: 80 columns leave 79. The cut counts
    // bytes, not characters.
    line.resize(std::min(line.size(), TerminalColumns() - 1));
    // The carriage return goes back to the first column and the escape sequence erases to the end,
    // so a shorter line leaves nothing of a longer one.
    WriteErr("\r\033[K" + line);
    m_lineShown = true;
}

void ConsoleView::ClearLine() {
    if (!m_lineShown) return;
    WriteErr("\r\033[K");
    m_lineShown = false;
}

void ConsoleView::Finish(const char* outcome, const std::string& addition) {
    ClearLine();
    // From here on Draw does nothing, so a late event cannot put a progress line under the
    // summary.
    m_mode.terminal = false;
    if (m_mode.quiet) return;
    const common::Program& p = m_program;
    char summary[400];
    std::snprintf(summary, sizeof summary,
                  "%s: %zu pages, %zu files, %zu references, %zu invalid, %zu unused, %zu "
                  "ignored, %zu duplicates, %.1f s",
                  outcome, m_progress.pagesScanned, p.FileList.Count(), p.ReferenceCount(),
                  p.InvalidReferences.Count(), p.UnusedList.Count(), p.IgnoredReferences.Count(),
                  p.DuplicateList.Count(), Seconds());
    WriteErr(summary + addition + "\n");
    if (p.state.RootReferencesNotFollowed > 0) WriteErr(scan::RootReferencesNotice(p.state) + "\n");
    if (p.state.OutsideReferences > 0) WriteErr(scan::OutsideReferencesNotice(p.state) + "\n");
}

}  // namespace zentrel::cli
