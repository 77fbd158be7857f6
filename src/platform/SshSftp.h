#pragma once

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "FtpClient.h"
#include "NetworkLimits.h"
#include "SshLogin.h"
#include "SshWatch.h"
#include "common/HostAddress.h"
#include "common/ProgramOptions.h"
#include "common/RunError.h"

namespace zentrel::platform {

/// The FTP component for SFTP hosts, on libssh: one SSH session and one SFTP channel from
/// FtpConnect to FtpDisconnect. Host keys are checked against the program's known_hosts file;
/// the login tries the ways of SshLogin. Listings are handed over as machine listing lines
/// ("type=file;size=12; name"), a link with the real path of its target relative to the real
/// path of its folder. Operations are traced in the FTP dialogue's shape ("RETR path", "226
/// Transfer complete", "550 ..." for a file the host refuses, "421 ..." for a lost session).
class SshSftp : public FtpXCtl {
public:
    explicit SshSftp(FtpLimits limits = {});
    ~SshSftp() override;
    SshSftp(const SshSftp&) = delete;
    SshSftp& operator=(const SshSftp&) = delete;

    void SetEvents(FtpEvents* events) override { m_events = events; }
    /// SFTP has no passive mode and no account: these change nothing.
    void SetFtpNoPassive(bool) override {}
    void SetFtpAccount(const std::string&) override {}
    void SetFtpHost(const std::string& host) override { m_next.host = host; }
    void SetFtpPort(std::int16_t port) override { m_next.port = static_cast<std::uint16_t>(port); }
    void SetFtpUser(const std::string& user) override { m_next.user = user; }
    void SetFtpPassword(const std::string& password) override { m_next.password = password; }
    void SetFtpTrust(const FtpTrust& trust) override { m_next.trust = trust; }
    /// Connects, checks the host key and logs in; a live earlier session is closed first.
    void FtpConnect() override;
    void SetNumericOptions(std::int32_t, std::int16_t) override {}
    std::int16_t FtpConnected() override;
    void FtpList(const std::string& directory) override;
    void FtpList() override { FtpList(""); }
    void SetFtpFileMask(const std::string&) override {}
    std::string FtpGetBytes(const std::string& hostPath) override;
    void FtpDeleteFile(const std::string& hostPath) override;
    void FtpRemoveDirectory(const std::string& hostPath) override;
    /// Closes the session; never raises.
    void FtpDisconnect() override;
    /// Only the FTP login asks for the current directory.
    std::int32_t FtpOperation() override { return 0; }
    bool FtpIsDirectory(const std::string& path) override;
    void SetStopFlag(const std::atomic<bool>* stop) override;
    void SetTransferMaximum(std::int64_t bytes) override { m_transferMaximum = bytes; }
    void SetLowSpeedFloor(std::int64_t bytes) override { m_lowSpeedFloor = bytes; }
    std::optional<HostKey> RefusedHostKey() const override { return m_refusedKey; }
    std::vector<KeyAttempt> TriedKeys() const override {
        return m_login ? m_login->Tried() : std::vector<KeyAttempt>{};
    }
    std::unique_ptr<FtpXCtl> NewConnection() const override;

private:
    struct Settings {
        std::string host;
        std::uint16_t port = 22;
        std::string user;
        std::string password;
        FtpTrust trust;
    };

    void Connect();
    void Close();
    void RequireConnection();
    /// Watches the next calls as one listing or file transfer (the low-speed floor) or as one
    /// request (an answer within the response time).
    void WatchTransfer();
    void WatchRequest();
    /// The failure of the call just made on target; what it says of the item when transfer.
    [[noreturn]] void Fail(const std::string& target, bool transfer);
    [[noreturn]] void TooLarge(const std::string& target) const;
    void Change(const std::string& command, std::string hostPath);
    void Trace(const std::string& line);
    void Raise(const std::function<void()>& event);
    void RethrowEventFailure();

    FtpLimits m_limits;
    Settings m_next;
    Settings m_session;
    common::HostAddress m_address;
    std::uint16_t m_port = 22;
    FtpEvents* m_events = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    std::int64_t m_transferMaximum = common::kDefaultTransferMaximum;
    std::int64_t m_lowSpeedFloor = common::kDefaultLowSpeedBytes;
    // Declared before the session: it outlives it.
    SshWatch m_watch;
    ssh_session m_ssh = nullptr;
    sftp_session m_sftp = nullptr;
    std::optional<SshLogin> m_login;
    std::optional<HostKey> m_refusedKey;
    std::exception_ptr m_eventFailure;
};

}  // namespace zentrel::platform
