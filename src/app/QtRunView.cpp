/*
 * Passes a run's events to the window by posting lambdas to the event loop of m_context's thread.
 * Frequent events use a pending flag: the first call sets it and posts, and later ones add no post
 * until the lambda has cleared it. Counts are also limited by time and cross the threads as a copy
 * under a mutex.
 */
#include "QtRunView.h"

#include <utility>

namespace zentrel::app {

namespace {

// Often enough to watch, seldom enough to cost the run nothing.
constexpr std::chrono::milliseconds kCountsInterval(100);

}  // namespace

QtRunView::QtRunView(QObject* context, platform::RunView& window, const common::Program& program,
                     std::function<void(const RunCounts&)> counts)
    : m_context(context), m_window(window), m_program(program), m_showCounts(std::move(counts)) {}

void QtRunView::ResetCounts() {
    m_pagesScanned = 0;
    // A default time point lies at the clock's epoch, so the first sample of a run is not held
    // back.
    m_nextSample = {};
    const std::lock_guard lock(m_countsMutex);
    m_counts = {};
}

RunCounts QtRunView::FinalCounts() const {
    return {m_pagesScanned, m_program.ReferenceCount(), m_program.InvalidReferences.Count(),
            m_program.UnusedList.Count()};
}

void QtRunView::SampleCounts() {
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextSample) return;
    m_nextSample = now + kCountsInterval;
    {
        const std::lock_guard lock(m_countsMutex);
        m_counts = FinalCounts();
    }
    if (m_countsPending.exchange(true)) return;
    Post([this] {
        // Cleared before the copy is taken: counts stored after it cause a new post, so the latest
        // stored ones are still shown.
        m_countsPending = false;
        RunCounts counts;
        {
            const std::lock_guard lock(m_countsMutex);
            // Copied out so that the callback runs without the lock and the run need not wait for
            // the window.
            counts = m_counts;
        }
        m_showCounts(counts);
    });
}

void QtRunView::ProgressChanged(const platform::RunProgress& progress) {
    m_pagesScanned = progress.pagesScanned;
    SampleCounts();
}

template <typename F>
void QtRunView::Post(F&& call) {
    // Queued even if the caller is on that thread already. The lambdas capture arguments by value
    // because they run after the call has returned.
    QMetaObject::invokeMethod(m_context, std::forward<F>(call), Qt::QueuedConnection);
}

void QtRunView::InitializeThinking(const std::string& caption) {
    Post([this, caption] { m_window.InitializeThinking(caption); });
}

void QtRunView::UpdateThinking(int value, int maximum) {
    // Stored before the flag is tested, so a call that posts nothing still leaves its numbers for
    // the waiting lambda.
    m_value = value;
    m_maximum = maximum;
    // The checks after the scan fill the invalid and unused lists.
    SampleCounts();
    if (m_progressPending.exchange(true)) return;
    Post([this] {
        m_progressPending = false;
        m_window.UpdateThinking(m_value, m_maximum);
    });
}

void QtRunView::RemoveThinking() {
    Post([this] { m_window.RemoveThinking(); });
}

void QtRunView::MessagePosted(const std::string& text) {
    // While a post waits, later texts are not passed on; the lambda carries the first one.
    if (m_messagesPending.exchange(true)) return;
    Post([this, text] {
        m_messagesPending = false;
        m_window.MessagePosted(text);
    });
}

void QtRunView::TraceLine(const std::string& line) {
    if (m_tracePending.exchange(true)) return;
    Post([this, line] {
        m_tracePending = false;
        m_window.TraceLine(line);
    });
}

void QtRunView::TraceCleared() {
    Post([this] { m_window.TraceCleared(); });
}

void QtRunView::ShowTraceWindow() {
    Post([this] { m_window.ShowTraceWindow(); });
}

void QtRunView::DisableControls() {
    Post([this] { m_window.DisableControls(); });
}

void QtRunView::EnableControls() {
    Post([this] { m_window.EnableControls(); });
}

void QtRunView::SetRunButtons(bool running) {
    Post([this, running] { m_window.SetRunButtons(running); });
}

void QtRunView::ClearFrameCaption() {
    Post([this] { m_window.ClearFrameCaption(); });
}

void QtRunView::DisplayList() {
    Post([this] { m_window.DisplayList(); });
}

}  // namespace zentrel::app
