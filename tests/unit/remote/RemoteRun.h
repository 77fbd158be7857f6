#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/CurlHttp.h"
#include "platform/NetworkFtp.h"
#include "platform/SoundPlayer.h"
#include "scan/ScanEngine.h"
#include "support/RecordingView.h"
#include "support/Servers.h"

namespace zentrel::remote_test {

/// Limits small enough that the failure tests end within seconds.
platform::FtpLimits ShortFtpLimits();
platform::HttpLimits ShortHttpLimits();

/// One program with the real FTP and HTTP components and the engine over them, with the
/// default settings, logging, the trace, statistics and the duplicate check on.
struct RemoteRun {
    /// limits: the FTP component's; TLS handshakes in Python need more than the short ones on a
    /// loaded machine.
    explicit RemoteRun(const std::filesystem::path& dataFolder,
                       platform::FtpLimits limits = ShortFtpLimits());

    /// A remote run of startPath on the server, logged in with its account.
    scan::RunOutcome Remote(const testsupport::FtpServer& server, const std::string& startPath);
    /// A remote run of startPath on 127.0.0.1:port with this login.
    scan::RunOutcome Remote(int port, const std::string& user, const std::string& password,
                            const std::string& startPath);
    /// A web run of the live site at origin ("http://127.0.0.1:PORT") from startPath.
    scan::RunOutcome Web(const std::string& origin, const std::string& startPath);
    /// A local run of the same site's start page (native path, no host).
    scan::RunOutcome Local(const std::filesystem::path& startPage);
    /// True when text is one of the messages.
    bool Posted(const std::string& text) const;
    /// True when some message begins with prefix.
    bool PostedStartingWith(const std::string& prefix) const;

    common::Program program;
    testsupport::RecordingView view;
    platform::NetworkFtp ftp;
    platform::CurlHttp http{ShortHttpLimits()};
    platform::SilentSoundPlayer sound;
    std::unique_ptr<scan::ScanEngine> engine;
};

}  // namespace zentrel::remote_test
