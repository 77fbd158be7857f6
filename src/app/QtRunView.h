#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>

#include "common/Program.h"
#include "platform/RunView.h"

namespace zentrel::app {

/// What the status bar shows of a run.
struct RunCounts {
    std::size_t pages = 0;
    std::size_t references = 0;
    std::size_t invalid = 0;
    std::size_t unused = 0;
};

/// The run's view on the worker thread: hands every call to the window's view on the UI
/// thread, queued, in order. Progress, message and trace refreshes are coalesced: the window
/// reads the lists as they stand when it gets to them. The counts are read on the run's
/// thread, which owns the lists, a few times a second at most.
class QtRunView : public platform::RunView {
public:
    /// window: the UI-thread view; context: the QObject whose thread runs it; counts: called
    /// there with the run's counts as they grow.
    QtRunView(QObject* context, platform::RunView& window, const common::Program& program,
              std::function<void(const RunCounts&)> counts);

    /// Before a run starts: its counts start from nothing.
    void ResetCounts();
    /// The counts as they stand; on the UI thread only once the run is over.
    RunCounts FinalCounts() const;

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
    void ProgressChanged(const platform::RunProgress& progress) override;

private:
    template <typename F>
    void Post(F&& call);
    /// On the run's thread: passes the counts on unless the last were passed just now.
    void SampleCounts();
    QObject* m_context;
    platform::RunView& m_window;
    const common::Program& m_program;
    std::function<void(const RunCounts&)> m_showCounts;
    std::atomic<bool> m_progressPending{false};
    std::atomic<int> m_value{0};
    std::atomic<int> m_maximum{1};
    std::atomic<bool> m_messagesPending{false};
    std::atomic<bool> m_tracePending{false};
    // The run's thread alone, or the UI thread while no run goes on.
    std::size_t m_pagesScanned = 0;
    std::chrono::steady_clock::time_point m_nextSample;
    std::atomic<bool> m_countsPending{false};
    mutable std::mutex m_countsMutex;
    RunCounts m_counts;
};

}  // namespace zentrel::app
