/*
 * Puts two protocol components behind one FtpXCtl interface. Settings are passed to the components
 * as they come in, while operations and questions go through Used(), which picks one by the flag
 * that FtpConnect sets. Both components live as long as this object, so a switch of protocol
 * builds nothing anew.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CurlFtp.h"
#include "FtpClient.h"
#include "NetworkLimits.h"
#include "SshSftp.h"

namespace zentrel::platform {

/// The FTP component of the program: FTP and FTPS on libcurl (CurlFtp), SFTP on libssh
/// (SshSftp), chosen by the host name's scheme at each connect. Settings reach both; every
/// other call goes to the one of the last connect.
class NetworkFtp : public FtpXCtl {
public:
    explicit NetworkFtp(FtpLimits limits = {}) : m_ftp(limits), m_sftp(limits) {}

    void SetEvents(FtpEvents* events) override;
    // Goes to m_ftp whatever protocol is in use, as do the account and the file mask below; m_sftp
    // is not told of them.
    void SetFtpNoPassive(bool noPassive) override { m_ftp.SetFtpNoPassive(noPassive); }
    void SetFtpHost(const std::string& host) override;
    void SetFtpPort(std::int16_t port) override;
    void SetFtpUser(const std::string& user) override;
    void SetFtpPassword(const std::string& password) override;
    void SetFtpAccount(const std::string& account) override { m_ftp.SetFtpAccount(account); }
    void FtpConnect() override;
    void SetNumericOptions(std::int32_t first, std::int16_t second) override {
        Used().SetNumericOptions(first, second);
    }
    std::int16_t FtpConnected() override { return Used().FtpConnected(); }
    void FtpList(const std::string& directory) override { Used().FtpList(directory); }
    void FtpList() override { Used().FtpList(); }
    void SetFtpFileMask(const std::string& mask) override { m_ftp.SetFtpFileMask(mask); }
    std::string FtpGetBytes(const std::string& hostPath) override {
        return Used().FtpGetBytes(hostPath);
    }
    void FtpDeleteFile(const std::string& hostPath) override { Used().FtpDeleteFile(hostPath); }
    void FtpRemoveDirectory(const std::string& hostPath) override {
        Used().FtpRemoveDirectory(hostPath);
    }
    void FtpDisconnect() override { Used().FtpDisconnect(); }
    std::int32_t FtpOperation() override { return Used().FtpOperation(); }
    bool FtpIsDirectory(const std::string& path) override { return Used().FtpIsDirectory(path); }
    std::string FtpFacts(const std::string& path) override { return Used().FtpFacts(path); }
    void FtpListPlain(const std::string& directory) override { Used().FtpListPlain(directory); }
    void SetStopFlag(const std::atomic<bool>* stop) override;
    void SetTransferMaximum(std::int64_t bytes) override;
    void SetLowSpeedFloor(std::int64_t bytes) override;
    void SetFtpTrust(const FtpTrust& trust) override;
    // FtpConnect sets the flag before it connects, so after a connect that failed this asks the
    // component that made the attempt, as do the two questions below.
    std::optional<HostKey> RefusedHostKey() const override { return Used().RefusedHostKey(); }
    std::vector<KeyAttempt> TriedKeys() const override { return Used().TriedKeys(); }
    std::optional<HostCertificate> RefusedCertificate() const override {
        return Used().RefusedCertificate();
    }
    // Hands on what the component in use returns, with no NetworkFtp around it.
    std::unique_ptr<FtpXCtl> NewConnection() const override { return Used().NewConnection(); }
    bool FtpOffersTls() const override { return Used().FtpOffersTls(); }

private:
    // The cast to the base gives both branches one type; CurlFtp and SshSftp are different
    // classes, and the conditional would not compile without it.
    FtpXCtl& Used() { return m_usesSftp ? static_cast<FtpXCtl&>(m_sftp) : m_ftp; }
    const FtpXCtl& Used() const { return m_usesSftp ? static_cast<const FtpXCtl&>(m_sftp) : m_ftp; }

    CurlFtp m_ftp;
    SshSftp m_sftp;
    // The host as last set, kept here because FtpConnect reads the protocol from it.
    std::string m_host;
    // False until a connect to an SFTP host, so calls made before the first connect go to m_ftp.
    bool m_usesSftp = false;
};

}  // namespace zentrel::platform
