#pragma once

#include <string>
#include <vector>

#include "platform/RunView.h"

namespace zentrel::testsupport {

/// A run's view that keeps its messages and every trace line (DebugList keeps only the last).
class RecordingView : public platform::RunView {
public:
    void InitializeThinking(const std::string&) override {}
    void UpdateThinking(int, int) override {}
    void RemoveThinking() override {}
    void MessagePosted(const std::string& text) override { messages.push_back(text); }
    void TraceLine(const std::string& line) override { traces.push_back(line); }
    void TraceCleared() override { traces.clear(); }
    void ShowTraceWindow() override {}
    void DisableControls() override {}
    void EnableControls() override {}
    void SetRunButtons(bool) override {}
    void ClearFrameCaption() override {}
    void DisplayList() override {}

    std::vector<std::string> messages;
    std::vector<std::string> traces;
};

}  // namespace zentrel::testsupport
