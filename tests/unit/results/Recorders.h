/*
 * Test doubles for the progress view, the run services and the user notice, which keep what they
 * are told in public vectors in the order of the calls. A test passes one to the code it exercises
 * and compares the vectors afterwards. Nothing is displayed or fetched: calls that must return
 * something give a fixed answer.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/RunServices.h"
#include "platform/RunView.h"
#include "platform/UserNotice.h"

namespace zentrel::results::testing {

/// Records progress calls as "Init <caption>", "Update i/max", "Remove".
class ProgressRecorder : public platform::ProgressView {
public:
    void InitializeThinking(const std::string& caption) override {
        calls.push_back("Init " + caption);
    }
    void UpdateThinking(int value, int maximum) override {
        calls.push_back("Update " + std::to_string(value) + "/" + std::to_string(maximum));
    }
    void RemoveThinking() override { calls.push_back("Remove"); }
    std::vector<std::string> calls;
};

/// Records posted messages and list-maximum reports.
class ServicesRecorder : public platform::RunServices {
public:
    void MessageHandler(bool debugMode, const std::string& text) override {
        // Debug texts are dropped, so a test comparing messages sees just the texts posted with
        // debugMode false.
        if (!debugMode) messages.push_back(text);
    }
    void ReportListMaximum(const std::string& name) override { listMaximum.push_back(name); }
    platform::Retrieval RetrieveFile(bool) override { return platform::Retrieval::Unreadable; }
    std::string TakePage() override { return {}; }
    std::vector<std::string> messages;
    std::vector<std::string> listMaximum;
};

/// Answers the question and records notices.
class ScriptedNotice : public platform::UserNotice {
public:
    explicit ScriptedNotice(bool answer) : m_answer(answer) {}
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        // The text is kept before the answer given at construction goes back, so repeated
        // questions all get the same reply.
        asked.push_back(text);
        return m_answer;
    }
    std::vector<std::string> asked, shown;

private:
    bool m_answer;
};

}  // namespace zentrel::results::testing
