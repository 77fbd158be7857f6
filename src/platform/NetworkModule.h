#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FtpClient.h"
#include "HttpClient.h"
#include "NetworkLimits.h"

namespace zentrel::platform {

/// The entry points of the network module (zentrel-network.so, the components on libcurl), by
/// name; each is a function of the type beside it.
inline constexpr const char* kNetworkModuleFile = "zentrel-network.so";
inline constexpr const char* kNetworkVersionEntry = "zentrel_network_version";
inline constexpr const char* kNewFtpEntry = "zentrel_network_new_ftp";
inline constexpr const char* kNewHttpEntry = "zentrel_network_new_http";
using NetworkVersionFunction = const char* (*)();
using NewFtpFunction = FtpXCtl* (*)(const FtpLimits*);
using NewHttpFunction = HttpClient* (*)(const HttpLimits*);

/// The FTP component of the network module, loaded when a run first needs it: a local run
/// never loads libcurl, OpenSSL and the thirty libraries behind them, which would cost every
/// start several milliseconds. What is set before (events, stop flag, transfer maximum) is
/// passed on when it loads; what is asked before is answered as by an unconnected component.
/// A module that cannot be loaded fails the call with a RunError that says why.
class ModuleFtp : public FtpXCtl {
public:
    explicit ModuleFtp(FtpLimits limits = {}) : m_limits(limits) {}

    void SetEvents(FtpEvents* events) override;
    void SetStopFlag(const std::atomic<bool>* stop) override;
    void SetTransferMaximum(std::int64_t bytes) override;
    void SetLowSpeedFloor(std::int64_t bytes) override;
    std::int16_t FtpConnected() override { return m_real ? m_real->FtpConnected() : 0; }
    std::int32_t FtpOperation() override { return m_real ? m_real->FtpOperation() : 0; }
    void FtpDisconnect() override {
        if (m_real) m_real->FtpDisconnect();
    }
    std::optional<HostKey> RefusedHostKey() const override {
        return m_real ? m_real->RefusedHostKey() : std::nullopt;
    }
    std::vector<KeyAttempt> TriedKeys() const override {
        return m_real ? m_real->TriedKeys() : std::vector<KeyAttempt>{};
    }
    std::optional<HostCertificate> RefusedCertificate() const override {
        return m_real ? m_real->RefusedCertificate() : std::nullopt;
    }
    bool FtpOffersTls() const override { return m_real && m_real->FtpOffersTls(); }

    void SetFtpNoPassive(bool noPassive) override { Real().SetFtpNoPassive(noPassive); }
    void SetFtpHost(const std::string& host) override { Real().SetFtpHost(host); }
    void SetFtpPort(std::int16_t port) override { Real().SetFtpPort(port); }
    void SetFtpUser(const std::string& user) override { Real().SetFtpUser(user); }
    void SetFtpPassword(const std::string& password) override { Real().SetFtpPassword(password); }
    void SetFtpAccount(const std::string& account) override { Real().SetFtpAccount(account); }
    void FtpConnect() override { Real().FtpConnect(); }
    void SetNumericOptions(std::int32_t first, std::int16_t second) override {
        Real().SetNumericOptions(first, second);
    }
    void FtpList(const std::string& directory) override { Real().FtpList(directory); }
    void FtpList() override { Real().FtpList(); }
    void SetFtpFileMask(const std::string& mask) override { Real().SetFtpFileMask(mask); }
    std::string FtpGetBytes(const std::string& hostPath) override {
        return Real().FtpGetBytes(hostPath);
    }
    void FtpDeleteFile(const std::string& hostPath) override { Real().FtpDeleteFile(hostPath); }
    void FtpRemoveDirectory(const std::string& hostPath) override {
        Real().FtpRemoveDirectory(hostPath);
    }
    bool FtpIsDirectory(const std::string& path) override { return Real().FtpIsDirectory(path); }
    void FtpListPlain(const std::string& directory) override { Real().FtpListPlain(directory); }
    std::string FtpFacts(const std::string& path) override { return Real().FtpFacts(path); }
    void SetFtpTrust(const FtpTrust& trust) override { Real().SetFtpTrust(trust); }
    std::unique_ptr<FtpXCtl> NewConnection() const override;

private:
    FtpXCtl& Real();

    FtpLimits m_limits;
    std::unique_ptr<FtpXCtl> m_real;
    FtpEvents* m_events = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    std::optional<std::int64_t> m_transferMaximum;
    std::optional<std::int64_t> m_lowSpeedFloor;
};

/// The HTTP component of the network module, loaded by the first URL check.
class ModuleHttp : public HttpClient {
public:
    explicit ModuleHttp(HttpLimits limits = {}) : m_limits(limits) {}

    void SetStopFlag(const std::atomic<bool>* stop) override;
    std::vector<HttpAnswer> FetchAll(const std::vector<std::string>& urls,
                                     const FetchControl& control) override;

private:
    HttpLimits m_limits;
    std::unique_ptr<HttpClient> m_real;
    const std::atomic<bool>* m_stop = nullptr;
};

}  // namespace zentrel::platform
