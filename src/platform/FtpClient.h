#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HostTrust.h"
#include "common/RunError.h"

namespace zentrel::platform {

/// What a failed transfer of one file or listing says about that item and about the host.
enum class TransferFault {
    /// The host says the file is not there or may not be read (550).
    Refused,
    /// The host sent more than TRANSFER_MAXIMUM, or a listing line past the line cap.
    TooLarge,
    /// A refusal that may pass (425, 426, 450, 451, 452) or a data connection that failed:
    /// another try on a fresh data connection may succeed.
    Transient,
    /// The transfer made less progress than the low-speed floor.
    Stalled,
    /// Any other reply or failure.
    Other,
};

/// A failed transfer, with what it says about the item and the host's reply where it gave
/// one.
class TransferError : public common::RunError {
public:
    TransferError(TransferFault fault, long number, std::string description, std::string reply)
        : RunError(number, std::move(description)),
          m_fault(fault),
          m_reply(std::make_shared<const std::string>(std::move(reply))) {}
    TransferFault Fault() const { return m_fault; }
    /// The host's reply line that refused the transfer; empty where there was none.
    const std::string& Reply() const { return *m_reply; }

private:
    TransferFault m_fault;
    std::shared_ptr<const std::string> m_reply;
};

/// Events the FTP component raises during its own calls.
class FtpEvents {
public:
    virtual ~FtpEvents() = default;
    /// One listing line with its two-character line end (CR LF).
    virtual void DirItem(const std::string& item) = 0;
    /// One dialogue line, sent or received.
    virtual void FtpReply(const std::string& line) = 0;
};

/// The FTP component FtpXCtl. Calls block until done; failures raise common::RunError.
class FtpXCtl {
public:
    /// Code of FtpOperation while the current-directory query is answered.
    static constexpr std::int32_t kOperationPwd = 10;

    virtual ~FtpXCtl() = default;
    virtual void SetEvents(FtpEvents* events) = 0;
    virtual void SetFtpNoPassive(bool noPassive) = 0;
    virtual void SetFtpHost(const std::string& host) = 0;
    virtual void SetFtpPort(std::int16_t port) = 0;
    virtual void SetFtpUser(const std::string& user) = 0;
    virtual void SetFtpPassword(const std::string& password) = 0;
    virtual void SetFtpAccount(const std::string& account) = 0;
    /// Connects and logs in with the settings above.
    virtual void FtpConnect() = 0;
    /// The two numeric options set right after FtpConnect (no effect the program relies on).
    virtual void SetNumericOptions(std::int32_t first, std::int16_t second) = 0;
    /// 1 while the control connection is up.
    virtual std::int16_t FtpConnected() = 0;
    /// Lists a directory: one DirItem per line before returning.
    virtual void FtpList(const std::string& directory) = 0;
    /// Lists the current directory with the file mask.
    virtual void FtpList() = 0;
    virtual void SetFtpFileMask(const std::string& mask) = 0;
    /// The host file's bytes, whole; a failed transfer raises TransferError.
    virtual std::string FtpGetBytes(const std::string& hostPath) = 0;
    virtual void FtpDeleteFile(const std::string& hostPath) = 0;
    virtual void FtpRemoveDirectory(const std::string& hostPath) = 0;
    virtual void FtpDisconnect() = 0;
    /// Code of the operation in progress.
    virtual std::int32_t FtpOperation() = 0;

    /// True when the host lists path as a directory (a listing of path with a trailing "/"
    /// succeeds); no DirItem is raised. Tells a symbolic link to a folder from one to a file.
    virtual bool FtpIsDirectory(const std::string& path) = 0;
    /// Lists directory with LIST even where the host lists with MLSD, whose lines may not tell
    /// a link from what it leads to; the lines come to DirItem as FtpList's do.
    virtual void FtpListPlain(const std::string& directory) { FtpList(directory); }
    /// The facts MLST gives for path ("type=dir;unique=...; /www") on a host that lists with
    /// MLSD; empty where the host gives none. No DirItem is raised.
    virtual std::string FtpFacts(const std::string& /*path*/) { return {}; }
    /// While *stop is true a connect, listing or file transfer ends within a second with a
    /// failure (Stop, Ctrl-C, closing the window); nullptr watches nothing.
    virtual void SetStopFlag(const std::atomic<bool>* stop) = 0;
    /// Most bytes one listing or file may bring; a host that sends more gets the transfer
    /// ended with a failure that says so.
    virtual void SetTransferMaximum(std::int64_t bytes) = 0;
    /// Fewest bytes a listing or file transfer must move in each window of the component's
    /// low-speed time (30 s); a slower transfer is ended as a stalled host (TransferFault::
    /// Stalled).
    virtual void SetLowSpeedFloor(std::int64_t) {}
    /// What the next connect trusts: FTPS certificates, SFTP host keys and the login key.
    virtual void SetFtpTrust(const FtpTrust&) {}
    /// The unknown SFTP host key that the last connect refused, if it refused one.
    virtual std::optional<HostKey> RefusedHostKey() const { return std::nullopt; }
    /// The keys the last SFTP connect tried and what became of each.
    virtual std::vector<KeyAttempt> TriedKeys() const { return {}; }
    /// The FTPS certificate that the last connect refused, if it refused one.
    virtual std::optional<HostCertificate> RefusedCertificate() const { return std::nullopt; }
    /// A new, unconnected component with the settings of this one's session, for one more
    /// connection to the same host; nullptr where there is none.
    virtual std::unique_ptr<FtpXCtl> NewConnection() const { return nullptr; }
    /// True when the connected host's FEAT offers AUTH TLS.
    virtual bool FtpOffersTls() const { return false; }
};

}  // namespace zentrel::platform
