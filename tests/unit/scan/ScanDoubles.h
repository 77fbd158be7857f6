#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "platform/RunView.h"
#include "platform/SoundPlayer.h"
#include "support/TempFolder.h"

namespace zentrel::scan::testing {

/// Records every view call in order: "Message <text>", "Trace <line>", "Init <caption>",
/// "Update i/n", "Remove", "Disable", "Enable", "Buttons 1", "Display", ...
class RecordingView : public platform::RunView {
public:
    void InitializeThinking(const std::string& caption) override { Add("Init " + caption); }
    void UpdateThinking(int value, int maximum) override;
    void RemoveThinking() override { Add("Remove"); }
    void MessagePosted(const std::string& text) override;
    void TraceLine(const std::string& line) override { Add("Trace " + line); }
    void TraceCleared() override { Add("TraceCleared"); }
    void ShowTraceWindow() override { Add("ShowTrace"); }
    void DisableControls() override { Add("Disable"); }
    void EnableControls() override { Add("Enable"); }
    void SetRunButtons(bool running) override { Add(running ? "Buttons 1" : "Buttons 0"); }
    void ClearFrameCaption() override { Add("ClearCaption"); }
    void DisplayList() override { Add("Display"); }

    /// The posted messages alone, in order.
    std::vector<std::string> messages;
    /// Every call, in order (progress updates only when recordUpdates is set).
    std::vector<std::string> calls;
    bool recordUpdates = false;
    /// Called after each posted message (for a Stop in the middle of a run).
    std::function<void(const std::string&)> onMessage;
    /// Called on each progress update.
    std::function<void(int, int)> onUpdate;

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

/// A scripted FTP component: connect state, dialogue lines, listings and files by host path,
/// failures raised as RunError. Every call is logged.
class ScriptedFtp : public platform::FtpXCtl {
public:
    /// One dialogue line raised during FtpConnect, under the operation code it carries.
    struct Reply {
        std::int32_t operation;
        std::string line;
    };

    bool connects = true;
    bool connectFails = false;
    std::vector<Reply> connectDialogue;
    std::map<std::string, std::vector<std::string>> listings;
    std::set<std::string> failingListings;
    std::map<std::string, std::string> files;
    std::vector<std::string> calls;

    void SetEvents(platform::FtpEvents* events) override { m_events = events; }
    void SetFtpNoPassive(bool noPassive) override;
    void SetFtpHost(const std::string& host) override { calls.push_back("Host " + host); }
    void SetFtpPort(std::int16_t port) override;
    void SetFtpUser(const std::string& user) override { calls.push_back("User " + user); }
    void SetFtpPassword(const std::string& password) override;
    void SetFtpAccount(const std::string& account) override;
    void FtpConnect() override;
    void SetNumericOptions(std::int32_t first, std::int16_t second) override;
    std::int16_t FtpConnected() override;
    void FtpList(const std::string& directory) override;
    void FtpList() override;
    void SetFtpFileMask(const std::string& mask) override { calls.push_back("Mask " + mask); }
    /// A file not in files is refused with 550.
    std::string FtpGetBytes(const std::string& hostPath) override;
    void FtpDeleteFile(const std::string& hostPath) override {
        calls.push_back("Dele " + hostPath);
    }
    void FtpRemoveDirectory(const std::string& hostPath) override;
    void FtpDisconnect() override;
    std::int32_t FtpOperation() override { return m_operation; }
    /// Paths that FtpIsDirectory answers true for.
    std::set<std::string> directories;
    bool FtpIsDirectory(const std::string& path) override;
    void SetStopFlag(const std::atomic<bool>*) override {}
    void SetTransferMaximum(std::int64_t bytes) override {
        calls.push_back("TransferMaximum " + std::to_string(bytes));
    }

    std::string password;

private:
    void Raise(const std::string& directory);
    platform::FtpEvents* m_events = nullptr;
    bool m_connected = false;
    std::int32_t m_operation = 0;
};

/// Answers from a table; unknown addresses fail as a transfer error.
class FakeHttp : public platform::HttpClient {
public:
    std::map<std::string, platform::HttpAnswer> answers;
    std::vector<std::string> fetched;
    int fetchAllCalls = 0;
    void SetStopFlag(const std::atomic<bool>*) override {}
    /// The control of the last FetchAll call.
    platform::FetchControl control;
    std::vector<platform::HttpAnswer> FetchAll(const std::vector<std::string>& urls,
                                               const platform::FetchControl& control) override;
};

/// Records the wave files asked for.
class RecordingSound : public platform::SoundPlayer {
public:
    void Play(const std::filesystem::path& waveFile) override {
        played.push_back(waveFile.filename().string());
    }
    std::vector<std::string> played;
};

using testsupport::TempFolder;

/// Reads a whole file as bytes ("" when it cannot be read).
inline std::string ReadBytes(const std::filesystem::path& file) { return TempFolder::Read(file); }

}  // namespace zentrel::scan::testing
