#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/RunView.h"

namespace zentrel::testsupport {

/// A run's view that keeps its messages and every trace line (DebugList keeps only the last).
class RecordingView : public platform::QuietRunView {
public:
    void MessagePosted(const std::string& text) override {
        messages.push_back(text);
        if (onMessage) onMessage(text);
    }
    void TraceLine(const std::string& line) override {
        traces.push_back(line);
        if (onTrace) onTrace(line);
    }
    void TraceCleared() override { traces.clear(); }

    std::vector<std::string> messages;
    std::vector<std::string> traces;
    /// Called after each message and each trace line: a test acts on the host mid-run.
    std::function<void(const std::string&)> onMessage;
    std::function<void(const std::string&)> onTrace;
};

}  // namespace zentrel::testsupport
