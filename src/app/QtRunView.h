#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>

#include "platform/RunView.h"

namespace zentrel::app {

/// The run's view on the worker thread: hands every call to the window's view on the UI
/// thread, queued, in order. Progress, message and trace refreshes are coalesced: the window
/// reads the lists as they stand when it gets to them.
class QtRunView : public platform::RunView {
public:
    /// window: the UI-thread view; context: the QObject whose thread runs it.
    QtRunView(QObject* context, platform::RunView& window);

    void InitializeThinking(const std::string& caption) override;
    void UpdateThinking(int value, int maximum) override;
    void RemoveThinking() override;
    void MessagePosted(const std::string& text) override;
    void TraceLine(const std::string& line) override;
    void TraceCleared() override;
    void ShowTraceWindow() override;
    void DisableControls() override;
    void EnableControls() override;
    void SetRunButtons(bool running) override;
    void ClearFrameCaption() override;
    void DisplayList() override;

private:
    template <typename F>
    void Post(F&& call);
    QObject* m_context;
    platform::RunView& m_window;
    std::atomic<bool> m_progressPending{false};
    std::atomic<int> m_value{0};
    std::atomic<int> m_maximum{1};
    std::atomic<bool> m_messagesPending{false};
    std::atomic<bool> m_tracePending{false};
};

}  // namespace zentrel::app
