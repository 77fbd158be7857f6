#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "FtpClient.h"
#include "LineAssembler.h"
#include "NetworkLimits.h"
#include "TlsVerifier.h"
#include "common/HostAddress.h"
#include "common/ProgramOptions.h"
#include "common/RunError.h"

namespace zentrel::platform {

/// The FTP component on libcurl. One easy handle keeps one control connection from
/// FtpConnect to FtpDisconnect: one login, then every listing, RETR, DELE and RMD on it.
/// Listings use MLSD where the host's FEAT offers it, else LIST -a where the host accepts
/// it, else LIST; a directory is always named with a trailing "/" so that one the host
/// cannot open fails instead of listing itself.
/// The host name's scheme picks the protocol: FTP, or FTPS with explicit or implicit TLS (TLS
/// required on every connection). SFTP is SshSftp's.
class CurlFtp : public FtpXCtl {
public:
    explicit CurlFtp(FtpLimits limits = {});
    ~CurlFtp() override;
    CurlFtp(const CurlFtp&) = delete;
    CurlFtp& operator=(const CurlFtp&) = delete;

    void SetEvents(FtpEvents* events) override { m_events = events; }
    void SetFtpNoPassive(bool noPassive) override { m_next.noPassive = noPassive; }
    void SetFtpHost(const std::string& host) override { m_next.host = host; }
    void SetFtpPort(std::int16_t port) override { m_next.port = static_cast<std::uint16_t>(port); }
    void SetFtpUser(const std::string& user) override { m_next.user = user; }
    void SetFtpPassword(const std::string& password) override { m_next.password = password; }
    void SetFtpAccount(const std::string& account) override { m_next.account = account; }
    /// Connects and logs in with the settings above; a live earlier session is closed first.
    /// Asks FEAT, to know whether the host offers MLSD.
    void FtpConnect() override;
    /// The program sets these to 1; they change nothing here.
    void SetNumericOptions(std::int32_t, std::int16_t) override {}
    /// 1 while the session is usable: the control connection is open at both ends and no
    /// reply has timed out or been cut off.
    std::int16_t FtpConnected() override;
    void FtpList(const std::string& directory) override;
    void FtpList() override;
    /// A listing always covers the whole directory; "*" is the only mask the program sets.
    void SetFtpFileMask(const std::string&) override {}
    /// The host file's bytes; a failed transfer raises TransferError.
    std::string FtpGetBytes(const std::string& hostPath) override;
    /// DELE of an absolute host path.
    void FtpDeleteFile(const std::string& hostPath) override;
    /// RMD of an absolute host path.
    void FtpRemoveDirectory(const std::string& hostPath) override;
    /// Sends QUIT and closes; never raises, the connection is gone either way.
    void FtpDisconnect() override;
    std::int32_t FtpOperation() override { return m_operation; }
    bool FtpIsDirectory(const std::string& path) override;
    std::string FtpFacts(const std::string& path) override;
    void FtpListPlain(const std::string& directory) override;
    void SetStopFlag(const std::atomic<bool>* stop) override { m_stop = stop; }
    void SetTransferMaximum(std::int64_t bytes) override { m_transferMaximum = bytes; }
    void SetLowSpeedFloor(std::int64_t bytes) override { m_lowSpeedFloor = bytes; }
    void SetFtpTrust(const FtpTrust& trust) override { m_next.trust = trust; }
    std::optional<HostCertificate> RefusedCertificate() const override {
        return m_refusedCertificate;
    }
    std::unique_ptr<FtpXCtl> NewConnection() const override;
    bool FtpOffersTls() const override { return m_offersTls; }

private:
    using Body = std::function<void(std::string_view)>;
    using LineSink = std::function<void(const std::string&)>;

    void Prepare(const std::string& hostPath);
    void Perform(std::int32_t operation, bool watchStop);
    CURLcode Transfer();
    void RequireConnection();
    void RequireFile(const std::string& hostPath);
    /// RETR of hostPath, its bytes handed to body.
    void Retrieve(const std::string& hostPath, Body body);
    void List(const std::string& directory);
    /// One listing command ("MLSD", "LIST -a", "LIST") of directory; lines go to onLine.
    void RunListing(const std::string& command, const std::string& directory,
                    const LineSink& onLine);
    void Quote(std::int32_t operation, const std::string& command, std::string hostPath);
    void Dialogue(curl_infotype type, std::string_view bytes);
    void Raise(const std::function<void()>& event);
    /// The RunError of a failed request: curl's text with the host's refusal where it gave one.
    common::RunError Failure(CURLcode result, std::int32_t operation) const;
    /// What a failed listing or retrieval says about the item and the host.
    TransferFault Classify(CURLcode result) const;
    bool Stopping() const { return m_stop != nullptr && m_stop->load(); }
    void SecureConnection();

    static size_t WriteBody(char* data, size_t size, size_t count, void* self);
    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    FtpLimits m_limits;
    CURL* m_curl = nullptr;
    CURLM* m_multi = nullptr;
    curl_socket_t m_socket = CURL_SOCKET_BAD;
    // A request that ended in a way that leaves the dialogue out of step (a time-out, a cut
    // transfer): the session is over even while its socket stays open.
    bool m_sessionBroken = false;
    FtpEvents* m_events = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    bool m_watchStop = false;
    std::int64_t m_transferMaximum = common::kDefaultTransferMaximum;
    std::int64_t m_lowSpeedFloor = common::kDefaultLowSpeedBytes;
    std::int64_t m_bodyBytes = 0;
    // The settings for the next connect, and those of the session in use: every request of a
    // session goes to the host and account it logged in to.
    struct Settings {
        bool noPassive = false;
        std::string host;
        std::uint16_t port = 21;
        std::string user;
        std::string password;
        std::string account;
        FtpTrust trust;
    };
    Settings m_next;
    Settings m_session;
    // How this session's host lists: MLSD when FEAT offers it; "-a" until the host refuses it.
    bool m_mlsd = false;
    bool m_listAll = true;
    bool m_inFeat = false;
    // The host's FEAT offers AUTH TLS.
    bool m_offersTls = false;
    // The session's protocol, bare host name and port.
    common::HostAddress m_address;
    std::uint16_t m_port = 21;
    TlsVerifier m_tls;
    // The run's trusted certificates: made by the first connection's connect and
    // handed to every further one.
    std::shared_ptr<CertificateStore> m_certificates;
    bool m_sharesCertificates = false;
    std::optional<HostCertificate> m_refusedCertificate;
    std::int32_t m_operation = 0;
    // The path the current request transfers, for the messages of the transfer limits.
    std::string m_target;
    Body m_body;
    LineAssembler m_sent;
    LineAssembler m_received;
    std::exception_ptr m_eventFailure;
    std::exception_ptr m_transferFailure;
    // The host's last final reply in this request, and whether it sent any reply line.
    std::string m_lastReply;
    bool m_greeted = false;
    // The quoted command of FtpDeleteFile or FtpRemoveDirectory, and the host's final reply.
    std::string m_quoted;
    std::string m_quoteReply;
    /// The fact line of the MLST reply awaited, once it has come.
    std::string m_quoteFacts;
    bool m_awaitingQuoteReply = false;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace zentrel::platform
