/*
 * Carries out FTP-style calls over an SFTP session and reports them through m_events as FTP-like
 * lines such as "226 Transfer complete". FtpConnect takes m_next over as m_session, then opens the
 * connection, checks the host key, logs in and starts SFTP, in that order. Each request for a
 * listing, a file or a change first checks the connection, then sets the limits of m_watch, and
 * hands a failure to Fail, which turns it into an exception. An exception from an event handler
 * waits in m_eventFailure until the call's work is done.
 */
#include "SshSftp.h"

#include <fcntl.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "FtpText.h"
#include "SftpTransfer.h"
#include "SshHostKey.h"

namespace zentrel::platform {

namespace {

// How long a closing session may take on a host that stopped answering.
constexpr long kCloseSeconds = 2;

struct FileCloser {
    void operator()(sftp_file file) const { sftp_close(file); }
};

}  // namespace

SshSftp::SshSftp(FtpLimits limits) : m_limits(limits) {}

// With m_events null, Raise does nothing, so no handler is called during teardown. A requested
// stop cuts the session first, so that closing does not wait for a silent host.
SshSftp::~SshSftp() {
    m_events = nullptr;
    if (m_ssh != nullptr && m_watch.Stopping()) m_watch.CutNow(SshWatch::Cut::Stopped);
    Close();
}

// The flag is not owned and must outlive this object and the connections NewConnection passes it
// to.
void SshSftp::SetStopFlag(const std::atomic<bool>* stop) {
    m_stop = stop;
    m_watch.SetStopFlag(stop);
}

void SshSftp::FtpConnect() {
    // Checked before the old session is closed, so bad input leaves an open connection as it was.
    if (HasLineBreak(m_next.user) || HasLineBreak(m_next.password))
        throw common::RunError(common::errors::kInvalidArgument,
                               "User name or password holds a line break");
    if (m_ssh != nullptr) FtpDisconnect();
    // The session works on this copy: a later change to m_next takes effect at the next
    // FtpConnect.
    m_session = m_next;
    m_address = common::ParseHostName(m_session.host);
    m_port = static_cast<std::uint16_t>(
        common::EffectivePort(m_address.protocol, static_cast<std::int16_t>(m_session.port)));
    // Clears what the last connect left, so the refused key and the tries belong to this one.
    m_refusedKey.reset();
    m_login.emplace(m_session.trust, m_session.password);
    m_eventFailure = nullptr;
    Trace("USER " + m_session.user);
    // The trace tells that a password was given, not what it is.
    if (!m_session.password.empty()) Trace("PASS");
    try {
        Connect();
    } catch (const common::RunError& error) {
        Trace("421 " + error.Description());
        Close();
        // A handler's failure takes the place of the connect error. Both leave only after Close,
        // so no half-built session remains.
        RethrowEventFailure();
        throw;
    }
    Trace("230 Logged in over SFTP");
    RethrowEventFailure();
}

// Throws without cleaning up: FtpConnect closes whatever was built so far.
void SshSftp::Connect() {
    m_ssh = ssh_new();
    if (m_ssh == nullptr)
        throw common::RunError(common::errors::kOutOfMemory, "Cannot start an SSH session");
    // ssh_options_set reads these values through an untyped pointer, so their types matter: the
    // timeout has to be a long, the port the size of an int.
    const long timeout = m_limits.connectSeconds;
    const int port = m_port;
    const int noConfig = 0;
    const std::string& knownHosts = m_session.trust.knownHostsFile;
    ssh_options_set(m_ssh, SSH_OPTIONS_HOST, m_address.host.c_str());
    ssh_options_set(m_ssh, SSH_OPTIONS_PORT, &port);
    ssh_options_set(m_ssh, SSH_OPTIONS_USER, m_session.user.c_str());
    ssh_options_set(m_ssh, SSH_OPTIONS_TIMEOUT, &timeout);
    // Requests are small and answered one after the other: none waits for the one before.
    const int noDelay = 1;
    ssh_options_set(m_ssh, SSH_OPTIONS_NODELAY, &noDelay);
    // The user's ssh configuration and the system's known hosts play no part: the program
    // trusts its own known_hosts file only.
    ssh_options_set(m_ssh, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(m_ssh, SSH_OPTIONS_KNOWNHOSTS, knownHosts.c_str());
    ssh_options_set(m_ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHosts.c_str());
    // The first call only opens the socket; the rest of the connect waits inside the watch.
    ssh_set_blocking(m_ssh, 0);
    int result = ssh_connect(m_ssh);
    if (result == SSH_ERROR) Fail("", false);
    m_watch.Attach(m_ssh);
    // One limit of connectSeconds covers the handshake, the host key check, the login and the
    // start of SFTP, as the watch is not set again before Connect returns.
    m_watch.Watch(m_limits.connectSeconds, 0, 0);
    ssh_set_blocking(m_ssh, 1);
    // SSH_AGAIN means the connect is under way; the second call carries it on, now blocking.
    if (result == SSH_AGAIN) result = ssh_connect(m_ssh);
    if (result != SSH_OK) Fail("", false);
    // Must come before LogIn, or the password would go to a host whose key nobody has confirmed.
    HostKeyVerdict verdict = CheckHostKey(m_ssh, m_session.trust, m_address.host, m_port);
    if (!verdict.refusal.empty()) {
        // Kept beyond the exception, so that the key can be shown to the user and the connect
        // repeated once it is agreed to.
        m_refusedKey = std::move(verdict.unknownKey);
        throw common::RunError(SSH_REQUEST_DENIED, verdict.refusal);
    }
    if (!m_login->LogIn(m_ssh)) {
        // A cut or lost connection is told by Fail; the list of refused tries would give the wrong
        // reason for it.
        if (m_watch.Reason() != SshWatch::Cut::None || ssh_is_connected(m_ssh) == 0)
            Fail("", false);
        throw common::RunError(SSH_REQUEST_DENIED,
                               m_login->Refusal(m_session.user, m_address.host));
    }
    m_sftp = sftp_new(m_ssh);
    if (m_sftp == nullptr || sftp_init(m_sftp) != SSH_OK) Fail("", false);
    // From here the watch bounds each request; libssh waits as long as it lets it.
    const long unbounded = 0;
    ssh_options_set(m_ssh, SSH_OPTIONS_TIMEOUT, &unbounded);
}

// Does nothing without a session, so it may be called twice. The SFTP session is freed before the
// SSH session it runs on, and the watch is detached before ssh_free, so that it does not keep a
// freed session.
void SshSftp::Close() {
    if (m_ssh == nullptr) return;
    m_watch.Watch(kCloseSeconds, 0, 0);
    if (m_sftp != nullptr) sftp_free(m_sftp);
    m_sftp = nullptr;
    ssh_disconnect(m_ssh);
    m_watch.Detach();
    ssh_free(m_ssh);
    m_ssh = nullptr;
}

// The new object is not connected yet. It takes the settings in use from m_session, not m_next, so
// its FtpConnect goes to the same host and user; m_events is not passed on.
std::unique_ptr<FtpXCtl> SshSftp::NewConnection() const {
    auto connection = std::make_unique<SshSftp>(m_limits);
    connection->m_next = m_session;
    connection->m_transferMaximum = m_transferMaximum;
    connection->m_lowSpeedFloor = m_lowSpeedFloor;
    connection->SetStopFlag(m_stop);
    return connection;
}

std::int16_t SshSftp::FtpConnected() {
    // Close clears m_sftp and m_ssh together, so a set m_sftp means m_ssh can be asked.
    if (m_sftp == nullptr || m_watch.Reason() != SshWatch::Cut::None ||
        ssh_is_connected(m_ssh) == 0)
        return 0;
    // Reads what the host sent since the last request without waiting: a host that closed
    // the session has said so.
    const int state = ssh_channel_poll(m_sftp->channel, 0);
    // Zero waiting bytes is the normal state of an idle channel; only an error or the end of the
    // channel counts as closed.
    return state == SSH_ERROR || state == SSH_EOF ? 0 : 1;
}

void SshSftp::RequireConnection() {
    if (FtpConnected() != 1)
        throw common::RunError(SSH_FATAL, "the connection to the host is closed");
}

void SshSftp::WatchTransfer() {
    // A floor of 0 is raised to 1, so a host that sends nothing for lowSpeedSeconds still counts
    // as stalled; a floor of 500 stays 500.
    m_watch.Watch(0, std::max<std::int64_t>(1, m_lowSpeedFloor), m_limits.lowSpeedSeconds);
}

// A single byte within responseSeconds is enough, as a short answer has no speed worth measuring.
void SshSftp::WatchRequest() { m_watch.Watch(0, 1, m_limits.responseSeconds); }

// Never returns. The watch's reason is looked at first, because a session it cut also leaves an
// error in libssh that would hide the cause. With an empty target no reply is traced; transfer
// chooses TransferError over RunError.
void SshSftp::Fail(const std::string& target, bool transfer) {
    const SshWatch::Cut cut = m_watch.Reason();
    if (cut == SshWatch::Cut::Stopped) throw common::RunError(SSH_FATAL, "Stopped");
    if (cut == SshWatch::Cut::TimedOut) {
        throw common::RunError(SSH_FATAL, "Connection to " + m_address.host + " timed out after " +
                                              std::to_string(m_limits.connectSeconds) + " s");
    }
    if (cut == SshWatch::Cut::Stalled) {
        if (!transfer) {
            throw common::RunError(SSH_FATAL, "The host did not answer within " +
                                                  std::to_string(m_limits.responseSeconds) + " s");
        }
        throw TransferError(TransferFault::Stalled, SSH_FATAL,
                            "The host stalled: less than " + std::to_string(m_lowSpeedFloor) +
                                " bytes in " + std::to_string(m_limits.lowSpeedSeconds) +
                                " s for " + target,
                            "");
    }
    const std::string detail = m_ssh != nullptr ? ssh_get_error(m_ssh) : "no SSH session";
    const int status = m_sftp != nullptr && ssh_is_connected(m_ssh) != 0 ? sftp_get_error(m_sftp)
                                                                         : SSH_FX_CONNECTION_LOST;
    // A missing file counts as refused and answered: the reply starts with 550 and a transfer
    // throws Refused with that reply. Another error code from the host is still 550, but a
    // transfer throws Other with an empty reply. A lost connection gives 421 and SSH_FATAL.
    const bool refused = status == SSH_FX_NO_SUCH_FILE || status == SSH_FX_PERMISSION_DENIED;
    const bool answered =
        status != SSH_FX_OK && status != SSH_FX_CONNECTION_LOST && status != SSH_FX_NO_CONNECTION;
    const std::string reply = (answered ? "550 " : "421 ") + detail;
    if (!target.empty()) Trace(reply);
    if (!transfer) throw common::RunError(answered ? status : SSH_FATAL, detail);
    throw TransferError(refused ? TransferFault::Refused : TransferFault::Other,
                        answered ? status : SSH_FATAL, detail, refused ? reply : "");
}

void SshSftp::FtpList(const std::string& directory) {
    if (HasLineBreak(directory))
        throw common::RunError(common::errors::kInvalidArgument,
                               "A directory name holds a line break: " + directory);
    RequireConnection();
    Trace("LIST " + (directory.empty() ? std::string("~/") : directory));
    const std::string shown = directory.empty() ? "the current directory" : directory;
    WatchTransfer();
    std::string bytes;
    const SftpRead read = ReadSftpFolder(m_sftp, directory, m_transferMaximum, bytes);
    if (read == SftpRead::Failed) Fail(shown, true);
    if (read == SftpRead::TooLarge) TooLarge(shown);
    Trace("226 Listing sent");
    // Entries go out only after the whole folder was read, so a failed or oversized listing
    // delivers none. Each line in bytes ends with "\n", so find succeeds, and the handler gets the
    // line with "\r\n" instead.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        const std::string line = bytes.substr(start, end - start);
        Raise([&] { m_events->DirItem(line + "\r\n"); });
        start = end + 1;
    }
    RethrowEventFailure();
}

bool SshSftp::FtpIsDirectory(const std::string& path) {
    RequireConnection();
    WatchRequest();
    // sftp_stat follows links, so a link to a folder counts as a folder.
    const SftpAttributes found(sftp_stat(m_sftp, SftpPath(path).c_str()));
    if (found) return found->type == SSH_FILEXFER_TYPE_DIRECTORY;
    // Missing attributes may also come from a dead or stopped session. That has to throw, or it
    // would pass for a path that is no folder.
    if (FtpConnected() != 1 || m_watch.Stopping()) Fail("", false);
    return false;
}

std::string SshSftp::FtpGetBytes(const std::string& hostPath) {
    // Refused without asking the host, with the status a missing file would give.
    if (hostPath.empty() || hostPath.back() == '/')
        throw TransferError(TransferFault::Refused, SSH_FX_NO_SUCH_FILE, "not a file: " + hostPath,
                            "");
    RequireConnection();
    Trace("RETR " + hostPath);
    WatchTransfer();
    // Closed after a failure too, once the failure has read the host's reason.
    const std::unique_ptr<sftp_file_struct, FileCloser> file(
        sftp_open(m_sftp, hostPath.c_str(), O_RDONLY, 0));
    if (!file) Fail(hostPath, true);
    std::string bytes;
    const SftpRead read = ReadSftpFile(file.get(), m_transferMaximum, bytes);
    if (read == SftpRead::Failed) Fail(hostPath, true);
    if (read == SftpRead::TooLarge) TooLarge(hostPath);
    Trace("226 Transfer complete");
    // If a trace handler failed, its exception leaves here and the bytes read are dropped.
    RethrowEventFailure();
    return bytes;
}

// Leaves the session open; only this transfer is given up.
void SshSftp::TooLarge(const std::string& target) const {
    throw TransferError(TransferFault::TooLarge, common::errors::kOverflow,
                        "the host sent more than " + std::to_string(m_transferMaximum) +
                            " bytes for " + target + " (TRANSFER_MAXIMUM)",
                        "");
}

void SshSftp::FtpDeleteFile(const std::string& hostPath) { Change("DELE", hostPath); }

void SshSftp::FtpRemoveDirectory(const std::string& hostPath) { Change("RMD", hostPath); }

void SshSftp::Change(const std::string& command, std::string hostPath) {
    // A relative path would be taken in whatever folder the host considers current.
    if (hostPath.empty() || hostPath[0] != '/' || HasLineBreak(hostPath))
        throw common::RunError(common::errors::kInvalidArgument,
                               command + " needs an absolute host path on one line");
    // "/site/old/" is sent as "/site/old", while "/" alone keeps its slash.
    if (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
    RequireConnection();
    Trace(command + " " + hostPath);
    WatchRequest();
    // Any command other than "DELE" removes a directory, so a new command needs its own branch
    // here.
    const bool file = command == "DELE";
    const int result =
        file ? sftp_unlink(m_sftp, hostPath.c_str()) : sftp_rmdir(m_sftp, hostPath.c_str());
    if (result != SSH_OK) Fail(hostPath, false);
    Trace(file ? "250 File deleted" : "250 Directory removed");
}

void SshSftp::FtpDisconnect() {
    if (FtpConnected() != 1) {
        Close();
        return;
    }
    Trace("QUIT");
    // After Stop nothing is awaited: a hung host must not hold the end of the run.
    if (m_watch.Stopping()) m_watch.CutNow(SshWatch::Cut::Stopped);
    Close();
    Trace("221 Goodbye");
    // A handler that failed during the goodbye is forgotten, so it does not surface in a later
    // call.
    m_eventFailure = nullptr;
}

void SshSftp::Trace(const std::string& line) {
    Raise([&] { m_events->FtpReply(line); });
}

void SshSftp::Raise(const std::function<void()>& event) {
    // After a failed handler the call runs to its end without events, so the session stays
    // usable; the failure is raised when the call returns.
    if (m_events == nullptr || m_eventFailure) return;
    try {
        event();
    } catch (...) {
        m_eventFailure = std::current_exception();
    }
}

void SshSftp::RethrowEventFailure() {
    if (!m_eventFailure) return;
    // Cleared before it is thrown, so the same failure is not raised twice and later events get
    // through again.
    std::exception_ptr failure = std::exchange(m_eventFailure, nullptr);
    std::rethrow_exception(failure);
}

}  // namespace zentrel::platform
