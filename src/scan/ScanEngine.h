#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "platform/RunServices.h"
#include "platform/RunView.h"
#include "platform/SoundPlayer.h"
#include "scan/ListMaximumAdvice.h"

namespace zentrel::scan {

/// How a run ended.
enum class RunOutcome { Finished, Aborted, Failed };

/// "finished", "aborted" or "failed".
inline const char* OutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Finished:
            return "finished";
        case RunOutcome::Aborted:
            return "aborted";
        case RunOutcome::Failed:
            break;
    }
    return "failed";
}

/// The scan engine: one HostHandler call performs one whole check on the calling thread and
/// reports only through the RunView. Also the handler of the FTP component's events.
class ScanEngine : public platform::RunServices, public platform::FtpEvents {
public:
    ScanEngine(common::Program& program, platform::RunView& view, platform::FtpXCtl& ftp,
               platform::HttpClient& http, platform::SoundPlayer& sound);
    ~ScanEngine() override;
    ScanEngine(const ScanEngine&) = delete;
    ScanEngine& operator=(const ScanEngine&) = delete;

    /// Runs one check from clearing the previous results to showing the new ones.
    RunOutcome HostHandler();
    /// The Stop button: posts "Stopping Zentrel...Please Wait" and sets AbortFlag.
    /// Safe to call from another thread while HostHandler runs.
    void Stop();

    void MessageHandler(bool debugMode, const std::string& messageText) override;
    void ReportListMaximum(const std::string& name) override;
    platform::Retrieval RetrieveFile(bool isStartFile) override;
    /// Lists RunState.CurDir into DirectoryList, FileList and FileSizes.
    void GetDirectory();
    std::string TakePage() override;

    /// Appends msg to the host trace (PASS lines masked, split at CR LF).
    void Trace(std::string msg);
    /// Writes the host trace with its header; on failure the trace gains
    /// "Unable to save trace window".
    void SaveTrace(const std::filesystem::path& file);

    void DirItem(const std::string& item) override;
    void FtpReply(const std::string& line) override;

    /// True when the last run ended aborted because a list reached the list maximum.
    bool HitListMaximum() const;
    /// After such a run: the list that reached it and a LIST_MAXIMUM enough for the site.
    const ListMaximumAdvice& StopAdvice() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zentrel::scan
