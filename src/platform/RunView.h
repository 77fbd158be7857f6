#pragma once

#include <cstddef>
#include <string>

namespace zentrel::platform {

/// Where the directory scan and the crawl of a run stand.
struct RunProgress {
    /// "Listing Directories" or "Scanning Pages".
    const char* phase = "";
    std::size_t directoriesListed = 0;
    /// Pages the crawl has come to: scanned, skipped or found invalid.
    std::size_t pagesReached = 0;
    std::size_t pagesScanned = 0;
};

/// The progress dialog frmThinking.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    /// Shows the dialog titled caption + "...PleaseWait"; only retitles it when open.
    virtual void InitializeThinking(const std::string& caption) = 0;
    virtual void UpdateThinking(int value, int maximum) = 0;
    virtual void RemoveThinking() = 0;
};

/// Everything a run shows. The window, the command line and the tests each implement it.
/// Calls arrive on the run's thread, in order.
class RunView : public ProgressView {
public:
    /// A normal message was appended to Program::Message.
    virtual void MessagePosted(const std::string& text) = 0;
    /// A line was appended to Program::DebugList (the host trace).
    virtual void TraceLine(const std::string& line) = 0;
    /// The host trace was cleared at the start of a run.
    virtual void TraceCleared() = 0;
    /// Show the trace window without blocking (remote run with TRACE_WINDOW 1).
    virtual void ShowTraceWindow() = 0;
    /// Lock and unlock the result controls around a run.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    /// Start/Stop/Options buttons and the Options menu: running true locks Start and Options.
    virtual void SetRunButtons(bool running) = 0;
    /// Clear the caption of the result frame.
    virtual void ClearFrameCaption() = 0;
    /// Rebuild the result view for the current selections (finished run).
    virtual void DisplayList() = 0;
    /// A directory was listed or a page or stylesheet examined; for views that show counts.
    /// Every entry filed reaches ReferenceList before the next call.
    virtual void ProgressChanged(const RunProgress&) {}
};

/// A view that shows nothing: a base for views that only care about some of the calls.
class QuietRunView : public RunView {
public:
    void InitializeThinking(const std::string&) override {}
    void UpdateThinking(int, int) override {}
    void RemoveThinking() override {}
    void MessagePosted(const std::string&) override {}
    void TraceLine(const std::string&) override {}
    void TraceCleared() override {}
    void ShowTraceWindow() override {}
    void DisableControls() override {}
    void EnableControls() override {}
    void SetRunButtons(bool) override {}
    void ClearFrameCaption() override {}
    void DisplayList() override {}
};

}  // namespace zentrel::platform
