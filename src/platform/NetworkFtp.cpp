/*
 * Keeps an FTP and an SFTP component side by side and gives both the same events, host, login,
 * limits and trust, so that either is ready when a connect picks it. The choice falls only in
 * FtpConnect, from the scheme of the host name stored last.
 */
#include "NetworkFtp.h"

#include "common/HostAddress.h"

namespace zentrel::platform {

void NetworkFtp::SetEvents(FtpEvents* events) {
    m_ftp.SetEvents(events);
    m_sftp.SetEvents(events);
}

void NetworkFtp::SetFtpHost(const std::string& host) {
    m_host = host;
    m_ftp.SetFtpHost(host);
    m_sftp.SetFtpHost(host);
}

void NetworkFtp::SetFtpPort(std::int16_t port) {
    m_ftp.SetFtpPort(port);
    m_sftp.SetFtpPort(port);
}

void NetworkFtp::SetFtpUser(const std::string& user) {
    m_ftp.SetFtpUser(user);
    m_sftp.SetFtpUser(user);
}

void NetworkFtp::SetFtpPassword(const std::string& password) {
    m_ftp.SetFtpPassword(password);
    m_sftp.SetFtpPassword(password);
}

void NetworkFtp::FtpConnect() {
    const bool sftp = common::ParseHostName(m_host).protocol == common::Protocol::Sftp;
    // A session of the other protocol ends first, as a new connect ends one of its own.
    if (sftp != m_usesSftp) Used().FtpDisconnect();
    // Used() reads this flag, so it may change only after the old session has ended and before the
    // new connect. From SFTP to FTP, the disconnect above still reaches m_sftp and the connect
    // below reaches m_ftp.
    m_usesSftp = sftp;
    Used().FtpConnect();
}

void NetworkFtp::SetStopFlag(const std::atomic<bool>* stop) {
    m_ftp.SetStopFlag(stop);
    m_sftp.SetStopFlag(stop);
}

void NetworkFtp::SetTransferMaximum(std::int64_t bytes) {
    m_ftp.SetTransferMaximum(bytes);
    m_sftp.SetTransferMaximum(bytes);
}

void NetworkFtp::SetLowSpeedFloor(std::int64_t bytes) {
    m_ftp.SetLowSpeedFloor(bytes);
    m_sftp.SetLowSpeedFloor(bytes);
}

void NetworkFtp::SetFtpTrust(const FtpTrust& trust) {
    m_ftp.SetFtpTrust(trust);
    m_sftp.SetFtpTrust(trust);
}

}  // namespace zentrel::platform
