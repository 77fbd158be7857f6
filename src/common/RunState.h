#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zentrel::common {

/// Program-wide run-time values that are not settings.
struct RunState {
    /// Stop flag; Stop may set it from another thread at any moment.
    std::atomic<bool> AbortFlag{false};
    bool LocalMode = false;
    std::string CurDir;
    std::string CurTarget;
    std::int16_t StartLevel = 0;
    double TotalFileBytes = 0;
    double TotalUnusedBytes = 0;
    bool HaveStats = false;
    /// ROOT_LEVEL 0: ignored references beginning with "/" that name files of the site.
    std::size_t RootReferencesNotFollowed = 0;
    /// Local mode: references moved to the ignored lists as outside the checked folder, and
    /// the folder that holds them and the start directory.
    std::size_t OutsideReferences = 0;
    std::string OutsideFolder;
    std::string BaseURL;
    std::string ProfileName;
    /// The folder a local run checked (slash form, ending with "/"): the only ground that the
    /// context actions change.
    std::string SiteFolder;
    /// The fingerprint of an unknown SFTP host key the user has agreed to trust for this
    /// program's runs (zentrel-cli --trust-host-key).
    std::string AcceptHostKey;
    /// The passphrase of the SFTP key files (SSH_KEY_PASSPHRASE), given for this run only:
    /// never written to a file or the log.
    std::string SshKeyPassphrase;
    std::string ViewTarget1, ViewTarget2;
    std::string DeleteTarget1, DeleteTarget2;
    std::string MoveTarget1, MoveTarget2;
    /// Alternation flags of the start, finish and error cues.
    bool StartCueFlag = false;
    bool FinishCueFlag = false;
    bool ErrorCueFlag = false;
};

}  // namespace zentrel::common
