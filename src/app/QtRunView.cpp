/*
 * Carries the run's view calls from the worker thread to the UI thread by queuing a lambda for
 * each on the context object's event loop. Progress, message and trace calls each have an atomic
 * pending flag, which lets one queued refresh stand for a burst of calls. Callers never wait for
 * the window, so a call has usually not taken effect when it returns.
 */
#include "QtRunView.h"

namespace zentrel::app {

QtRunView::QtRunView(QObject* context, platform::RunView& window)
    : m_context(context), m_window(window) {}

template <typename F>
void QtRunView::Post(F&& call) {
    // Queued even when the caller is already on that thread, which keeps the calls in order. The
    // lambdas hold this, so this object and the window must outlive what is queued.
    QMetaObject::invokeMethod(m_context, std::forward<F>(call), Qt::QueuedConnection);
}

void QtRunView::InitializeThinking(const std::string& caption) {
    Post([this, caption] { m_window.InitializeThinking(caption); });
}

void QtRunView::UpdateThinking(int value, int maximum) {
    m_value = value;
    m_maximum = maximum;
    // The values are stored before this test, so a refresh already waiting picks them up: 1, 2 and
    // 3 sent in quick succession can reach the window as a single 3.
    if (m_progressPending.exchange(true)) return;
    Post([this] {
        // Cleared before the values are read. An update that arrives during the window call then
        // queues a new refresh and is not lost.
        m_progressPending = false;
        m_window.UpdateThinking(m_value, m_maximum);
    });
}

void QtRunView::RemoveThinking() {
    Post([this] { m_window.RemoveThinking(); });
}

void QtRunView::MessagePosted(const std::string& text) {
    // The window is given the text of the call that queued the refresh; texts arriving while it
    // waits are not passed on.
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
