/*
 * Presents two hosts as one FtpXCtl, so that a run need not know whether it reads over FTP or
 * HTTP(S). SetFtpHost makes the choice and Active and ActiveConst apply it to the calls that
 * follow. Events, the stop flag and the transfer limits go to both sides and can be set before the
 * choice; port, user, password and the other session settings reach only the active side, so they
 * have to come after SetFtpHost.
 */
#pragma once

#include "WebSite.h"
#include "platform/FtpClient.h"

namespace zentrel::scan {

/// The host of a run: the FTP component, or the live site over HTTP(S) when HOST_NAME is
/// http://HOST or https://HOST. What is set goes to both; what is asked goes to the one that
/// HOST_NAME chose.
class SiteHost : public platform::FtpXCtl {
public:
    // Both objects are held by reference and not owned, so they must outlive this one.
    SiteHost(platform::FtpXCtl& ftp, WebSite& web) : m_ftp(ftp), m_web(web) {}

    /// The live site while HOST_NAME names one, else nullptr.
    const WebSite* LiveSite() const { return m_isWeb ? &m_web : nullptr; }

    // Passed to both because the engine registers itself before a host is named; whichever side is
    // chosen later already has the handler. A null pointer likewise clears both.
    void SetEvents(platform::FtpEvents* events) override {
        m_ftp.SetEvents(events);
        m_web.SetEvents(events);
    }
    // Only the pointer is handed on, so the flag must live until it is replaced or cleared with
    // nullptr.
    void SetStopFlag(const std::atomic<bool>* stop) override {
        m_ftp.SetStopFlag(stop);
        m_web.SetStopFlag(stop);
    }
    void SetTransferMaximum(std::int64_t bytes) override {
        m_ftp.SetTransferMaximum(bytes);
        m_web.SetTransferMaximum(bytes);
    }
    void SetLowSpeedFloor(std::int64_t bytes) override {
        m_ftp.SetLowSpeedFloor(bytes);
        m_web.SetLowSpeedFloor(bytes);
    }
    void SetFtpHost(const std::string& host) override;
    // Passive mode concerns FTP data connections, so this goes to the FTP side even while a web
    // site is active.
    void SetFtpNoPassive(bool noPassive) override { m_ftp.SetFtpNoPassive(noPassive); }
    void SetFtpPort(std::int16_t port) override { Active().SetFtpPort(port); }
    void SetFtpUser(const std::string& user) override { Active().SetFtpUser(user); }
    void SetFtpPassword(const std::string& password) override { Active().SetFtpPassword(password); }
    void SetFtpAccount(const std::string& account) override { Active().SetFtpAccount(account); }
    void FtpConnect() override { Active().FtpConnect(); }
    void SetNumericOptions(std::int32_t first, std::int16_t second) override {
        Active().SetNumericOptions(first, second);
    }
    std::int16_t FtpConnected() override { return Active().FtpConnected(); }
    void FtpList(const std::string& directory) override { Active().FtpList(directory); }
    void FtpList() override { Active().FtpList(); }
    void SetFtpFileMask(const std::string& mask) override { Active().SetFtpFileMask(mask); }
    std::string FtpGetBytes(const std::string& hostPath) override {
        return Active().FtpGetBytes(hostPath);
    }
    void FtpDeleteFile(const std::string& hostPath) override { Active().FtpDeleteFile(hostPath); }
    void FtpRemoveDirectory(const std::string& hostPath) override {
        Active().FtpRemoveDirectory(hostPath);
    }
    void FtpDisconnect() override { Active().FtpDisconnect(); }
    std::int32_t FtpOperation() override { return Active().FtpOperation(); }
    bool FtpIsDirectory(const std::string& path) override { return Active().FtpIsDirectory(path); }
    std::string FtpFacts(const std::string& path) override { return Active().FtpFacts(path); }
    void FtpListPlain(const std::string& directory) override { Active().FtpListPlain(directory); }
    void SetFtpTrust(const platform::FtpTrust& trust) override { Active().SetFtpTrust(trust); }
    // The answers about keys and certificates come from the active side alone; a refusal
    // remembered by the other side is not seen here.
    std::optional<platform::HostKey> RefusedHostKey() const override {
        return ActiveConst().RefusedHostKey();
    }
    std::vector<platform::KeyAttempt> TriedKeys() const override {
        return ActiveConst().TriedKeys();
    }
    std::optional<platform::HostCertificate> RefusedCertificate() const override {
        return ActiveConst().RefusedCertificate();
    }
    /// The live site is read from memory: one connection serves it.
    std::unique_ptr<platform::FtpXCtl> NewConnection() const override {
        // Callers have to expect nullptr, and then do their work over this one connection.
        return m_isWeb ? nullptr : m_ftp.NewConnection();
    }
    bool FtpOffersTls() const override { return ActiveConst().FtpOffersTls(); }

private:
    // Evaluated at each call and not stored, so a new SetFtpHost redirects the very next call.
    platform::FtpXCtl& Active() { return m_isWeb ? static_cast<platform::FtpXCtl&>(m_web) : m_ftp; }
    const platform::FtpXCtl& ActiveConst() const {
        return m_isWeb ? static_cast<const platform::FtpXCtl&>(m_web) : m_ftp;
    }

    platform::FtpXCtl& m_ftp;
    WebSite& m_web;
    // False until SetFtpHost is given a web origin, so calls made before that go to FTP. It is a
    // plain bool: do not change the host while another thread is using this object.
    bool m_isWeb = false;
};

}  // namespace zentrel::scan
