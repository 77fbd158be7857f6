#include "CurlFtp.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ConnectHint.h"
#include "CurlSupport.h"
#include "FtpText.h"
#include "common/RunError.h"

namespace zentrel::platform {

namespace {

// Codes of FtpOperation; only FtpXCtl::kOperationPwd has a meaning for the program.
enum : std::int32_t {
    kIdle = 0,
    kConnect = 1,
    kList = 2,
    kGetFile = 3,
    kDelete = 4,
    kRemoveDirectory = 5,
    kDisconnect = 6,
};

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Failures where the host answered a request with a refusal: the dialogue stays in step and
// the session goes on. After any other failure it cannot be trusted.
bool KeepsSession(CURLcode result) {
    switch (result) {
        case CURLE_OK:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_QUOTE_ERROR:
        case CURLE_URL_MALFORMAT:
            return true;
        default:
            return false;
    }
}

// vsftpd answers a listing of a directory it cannot open with
// "226 Transfer done (but failed to open directory)."
bool ReportsFailedListing(const std::string& reply) {
    std::string lower = reply;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return IsRefusal(reply) || lower.find("fail") != std::string::npos;
}

}  // namespace

CurlFtp::CurlFtp(FtpLimits limits) : m_limits(limits) {
    EnsureCurlInitialised();
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (m_curl == nullptr || m_multi == nullptr) {
        curl_easy_cleanup(m_curl);
        curl_multi_cleanup(m_multi);
        throw CurlFailure(CURLE_FAILED_INIT, "");
    }
}

CurlFtp::~CurlFtp() {
    m_events = nullptr;
    curl_easy_cleanup(m_curl);
    curl_multi_cleanup(m_multi);
}

void CurlFtp::FtpConnect() {
    if (HasLineBreak(m_next.user) || HasLineBreak(m_next.password) || HasLineBreak(m_next.account))
        throw common::RunError(common::errors::kInvalidArgument,
                               "User name, password or account holds a line break");
    if (FtpConnected() == 1) FtpDisconnect();
    m_session = m_next;
    m_address = common::ParseHostName(m_session.host);
    m_port = common::EffectivePort(m_address.protocol, static_cast<std::int16_t>(m_session.port));
    if (m_address.protocol == common::Protocol::Sftp)
        throw common::RunError(common::errors::kInvalidArgument,
                               "SFTP hosts are served by the SSH component");
    m_refusedCertificate.reset();
    m_mlsd = false;
    m_listAll = true;
    m_offersTls = false;
    m_sessionBroken = false;
    if (!m_sharesCertificates)
        m_certificates = std::make_shared<CertificateStore>(m_session.trust.caFile);
    m_tls.Configure(m_address.host, m_certificates, m_session.trust.fingerprints);
    // "*": a host without FEAT still serves the session.
    std::unique_ptr<curl_slist, ListDeleter> feat(curl_slist_append(nullptr, "*FEAT"));
    Prepare("");
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, feat.get());
    Perform(kConnect, true);
}

std::unique_ptr<FtpXCtl> CurlFtp::NewConnection() const {
    auto connection = std::make_unique<CurlFtp>(m_limits);
    connection->m_next = m_session;
    connection->m_transferMaximum = m_transferMaximum;
    connection->m_lowSpeedFloor = m_lowSpeedFloor;
    connection->m_stop = m_stop;
    connection->m_certificates = m_certificates;
    connection->m_sharesCertificates = true;
    return connection;
}

std::int16_t CurlFtp::FtpConnected() {
    if (m_socket == CURL_SOCKET_BAD || m_sessionBroken) return 0;
    // Between requests the host has nothing to say: a readable control connection has been
    // closed, or carries a parting reply such as 421. curl judges a cached connection the same.
    pollfd watch{m_socket, POLLIN, 0};
    return poll(&watch, 1, 0) == 0 ? 1 : 0;
}

void CurlFtp::FtpList(const std::string& directory) {
    List(directory.empty() || directory.back() == '/' ? directory : directory + "/");
}

void CurlFtp::FtpList() { List(""); }

void CurlFtp::List(const std::string& directory) {
    const LineSink deliver = [this](const std::string& line) {
        Raise([&] { m_events->DirItem(line + "\r\n"); });
    };
    if (m_mlsd) return RunListing("MLSD", directory, deliver);
    if (!m_listAll) return RunListing("LIST", directory, deliver);
    bool delivered = false;
    try {
        RunListing("LIST -a", directory, [&](const std::string& line) {
            delivered = true;
            deliver(line);
        });
        return;
    } catch (const common::RunError&) {
        // A host that takes "-a" for a name refuses the listing: ask once more without it.
        if (delivered || FtpConnected() != 1 || Stopping()) throw;
    }
    RunListing("LIST", directory, deliver);
    m_listAll = false;
}

void CurlFtp::FtpListPlain(const std::string& directory) {
    const bool mlsd = m_mlsd;
    m_mlsd = false;
    try {
        FtpList(directory);
    } catch (...) {
        m_mlsd = mlsd;
        throw;
    }
    m_mlsd = mlsd;
}

bool CurlFtp::FtpIsDirectory(const std::string& path) {
    const std::string directory = path.empty() || path.back() == '/' ? path : path + "/";
    std::vector<std::string> lines;
    try {
        RunListing(m_mlsd ? "MLSD" : "LIST", directory, [&](const std::string& line) {
            if (lines.size() < 2) lines.push_back(line);
        });
    } catch (const common::RunError&) {
        if (FtpConnected() != 1 || Stopping()) throw;
        return false;
    }
    // A host that lists a file's path as the file's own line has not opened a folder.
    std::string name = directory.substr(0, directory.size() - 1);
    name = name.substr(name.rfind('/') + 1);
    return lines.size() != 1 || !ListsFileItself(lines[0], name);
}

void CurlFtp::RunListing(const std::string& command, const std::string& directory,
                         const LineSink& onLine) {
    if (HasLineBreak(directory))
        throw common::RunError(common::errors::kInvalidArgument,
                               "A directory name holds a line break: " + directory);
    RequireConnection();
    // The command names the directory itself: curl would cut its trailing "/".
    const std::string request = directory.empty() ? command : command + " " + directory;
    Prepare("");
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, request.c_str());
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 1L);
    m_target = directory.empty() ? "the current directory" : directory;
    // curl hands an ASCII listing over with LF line ends; each DirItem carries CR LF again.
    LineAssembler listing(m_limits.maxLineBytes);
    m_body = [&](std::string_view bytes) {
        if (!listing.Feed(bytes, onLine))
            throw TransferError(TransferFault::TooLarge, CURLE_WEIRD_SERVER_REPLY,
                                "a listing line of " + m_target + " runs past " +
                                    std::to_string(m_limits.maxLineBytes) +
                                    " bytes without a line end",
                                "");
    };
    Perform(kList, true);
    listing.Flush(onLine);
    if (ReportsFailedListing(m_lastReply))
        throw common::RunError(CURLE_REMOTE_ACCESS_DENIED, "Listing refused: " + m_lastReply);
}

std::string CurlFtp::FtpGetBytes(const std::string& hostPath) {
    RequireFile(hostPath);
    std::string bytes;
    Retrieve(hostPath, [&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

void CurlFtp::RequireFile(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.back() == '/')
        throw CurlFailure(CURLE_REMOTE_FILE_NOT_FOUND, ("not a file: " + hostPath).c_str());
    RequireConnection();
}

void CurlFtp::Retrieve(const std::string& hostPath, Body body) {
    Prepare(hostPath);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
    // The listing gave the size: no SIZE command before RETR.
    curl_easy_setopt(m_curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    m_target = hostPath;
    m_body = std::move(body);
    Perform(kGetFile, true);
}

void CurlFtp::FtpDeleteFile(const std::string& hostPath) { Quote(kDelete, "DELE", hostPath); }

void CurlFtp::FtpRemoveDirectory(const std::string& hostPath) {
    Quote(kRemoveDirectory, "RMD", hostPath);
}

std::string CurlFtp::FtpFacts(const std::string& path) {
    if (!m_mlsd) return {};
    m_quoteFacts.clear();
    try {
        Quote(kList, "MLST", path);
    } catch (const common::RunError&) {
        // A refusal leaves the session usable: the host just tells nothing.
        if (FtpConnected() != 1 || Stopping()) throw;
        return {};
    }
    return m_quoteFacts;
}

void CurlFtp::Quote(std::int32_t operation, const std::string& command, std::string hostPath) {
    // A relative path would be taken in whatever directory the host considers current.
    if (hostPath.empty() || hostPath[0] != '/' || HasLineBreak(hostPath))
        throw common::RunError(common::errors::kInvalidArgument,
                               command + " needs an absolute host path on one line");
    if (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
    RequireConnection();
    m_quoted = command + " " + hostPath;
    m_quoteReply.clear();
    // With "*" curl goes on after a refusal, so the session survives; the reply decides.
    std::unique_ptr<curl_slist, ListDeleter> quote(
        curl_slist_append(nullptr, ("*" + m_quoted).c_str()));
    Prepare("");
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, quote.get());
    Perform(operation, false);
    if (m_quoteReply.empty() || m_quoteReply[0] != '2')
        throw CurlFailure(CURLE_QUOTE_ERROR, m_quoteReply.c_str());
}

void CurlFtp::FtpDisconnect() {
    if (FtpConnected() != 1) return;
    try {
        // Closing the connection at the end of this request sends QUIT with our dialogue hooks.
        Prepare("");
        curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(m_curl, CURLOPT_FORBID_REUSE, 1L);
        // After Stop, QUIT is sent but its reply not awaited: a hung host must not hold the
        // end of the run.
        Perform(kDisconnect, true);
    } catch (const std::exception&) {
        // The connection is closed after a failed request as well.
    }
}

void CurlFtp::RequireConnection() {
    // Every request runs on the one session of FtpConnect; curl would silently log in again.
    if (FtpConnected() != 1)
        throw CurlFailure(CURLE_COULDNT_CONNECT, "the connection to the host is closed");
}

void CurlFtp::Prepare(const std::string& hostPath) {
    const std::string url = FtpUrl(m_address.protocol, m_address.host, m_port, hostPath);
    curl_easy_reset(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    SecureConnection();
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &CurlFtp::Debug);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlFtp::WriteBody);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlFtp::Progress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    if (!m_session.user.empty()) {
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_session.user.c_str());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_session.password.c_str());
    }
    if (!m_session.account.empty())
        curl_easy_setopt(m_curl, CURLOPT_FTP_ACCOUNT, m_session.account.c_str());
    // Paths are absolute host paths: no CWD, so no request depends on an earlier one.
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    if (m_session.noPassive) curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, m_limits.connectSeconds);
    curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, m_limits.connectSeconds * 1000L);
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_limits.responseSeconds);
    // curl counts bytes a second; the floor is the bytes of the whole window.
    const std::int64_t perSecond =
        (m_lowSpeedFloor + m_limits.lowSpeedSeconds - 1) / std::max(1L, m_limits.lowSpeedSeconds);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT,
                     static_cast<long>(std::max<std::int64_t>(1, perSecond)));
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, m_limits.lowSpeedSeconds);
    // A run may spend minutes between two requests (the analysis before QUIT); curl would
    // drop a session idle for 118 s and log in again.
    curl_easy_setopt(m_curl, CURLOPT_MAXAGE_CONN, 24L * 3600L);
}

void CurlFtp::SecureConnection() {
    using common::Protocol;
    const Protocol protocol = m_address.protocol;
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, UrlScheme(protocol));
    if (protocol == Protocol::FtpesExplicitTls || protocol == Protocol::FtpsImplicitTls) {
        // TLS on the control and every data connection, or no login at all.
        curl_easy_setopt(m_curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(m_curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        m_tls.Install(m_curl);
    }
}

void CurlFtp::Perform(std::int32_t operation, bool watchStop) {
    m_operation = operation;
    m_watchStop = watchStop;
    m_errorBuffer[0] = '\0';
    m_eventFailure = nullptr;
    m_transferFailure = nullptr;
    m_bodyBytes = 0;
    m_lastReply.clear();
    m_greeted = false;
    m_inFeat = false;
    m_sent.Clear();
    m_received.Clear();
    m_tls.Reset();
    const CURLcode result = Transfer();
    if (m_tls.Refused()) m_refusedCertificate = m_tls.Refused();
    m_received.Flush([this](const std::string& line) { Raise([&] { m_events->FtpReply(line); }); });
    m_operation = kIdle;
    m_body = nullptr;
    m_quoted.clear();
    m_awaitingQuoteReply = false;
    if (!KeepsSession(result)) m_sessionBroken = true;
    if (m_eventFailure) std::rethrow_exception(m_eventFailure);
    if (m_transferFailure) std::rethrow_exception(m_transferFailure);
    if (result == CURLE_OK) return;
    if (operation != kGetFile && operation != kList) throw Failure(result, operation);
    const common::RunError failure = Failure(result, operation);
    const TransferFault fault = Classify(result);
    const std::string description =
        fault == TransferFault::Stalled
            ? "The host stalled: less than " + std::to_string(m_lowSpeedFloor) + " bytes in " +
                  std::to_string(m_limits.lowSpeedSeconds) + " s for " + m_target
            : failure.Description();
    throw TransferError(fault, failure.Number(), description,
                        IsRefusal(m_lastReply) ? m_lastReply : "");
}

TransferFault CurlFtp::Classify(CURLcode result) const {
    if (result == CURLE_OPERATION_TIMEDOUT &&
        std::string_view(m_errorBuffer).starts_with("Operation too slow"))
        return TransferFault::Stalled;
    const bool fileRefused =
        result == CURLE_REMOTE_FILE_NOT_FOUND || result == CURLE_REMOTE_ACCESS_DENIED;
    if (IsRefusal(m_lastReply)) {
        const std::string code = m_lastReply.substr(0, 3);
        if (code == "550" && (fileRefused || result == CURLE_FTP_COULDNT_RETR_FILE))
            return TransferFault::Refused;
        for (const char* transient : {"425", "426", "450", "451", "452"})
            if (code == transient) return TransferFault::Transient;
        return TransferFault::Other;
    }
    // Without a refusal: the data connection could not be made or ended early.
    switch (result) {
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_PARTIAL_FILE:
            return TransferFault::Transient;
        default:
            return TransferFault::Other;
    }
}

common::RunError CurlFtp::Failure(CURLcode result, std::int32_t operation) const {
    if (result == CURLE_ABORTED_BY_CALLBACK) return common::RunError(result, "Stopped");
    // A host refused for its certificate: the reason and how to trust it.
    if (!m_tls.Refusal().empty()) return common::RunError(result, m_tls.Refusal());
    // curl reports a host's 421 (too many users, closing down) as a time-out: its own words say
    // more.
    if (m_lastReply.rfind("421", 0) == 0) return common::RunError(result, m_lastReply);
    if (operation == kConnect) {
        const std::optional<std::string> hint =
            ConnectHint({m_address, m_port, result, m_errorBuffer,
                         IsRefusal(m_lastReply) ? m_lastReply : "", m_greeted});
        if (hint) return common::RunError(result, *hint);
    }
    if (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_FTP_ACCEPT_TIMEOUT)
        return CurlFailure(result, m_errorBuffer);
    // The host's own words say why: "530 Non-anonymous sessions must use encryption." is not a
    // wrong password, and a listing refused is not a RETR.
    if (!IsRefusal(m_lastReply)) return CurlFailure(result, m_errorBuffer);
    if (operation == kList) return common::RunError(result, "Listing refused: " + m_lastReply);
    if (operation == kGetFile) return common::RunError(result, "Retrieve refused: " + m_lastReply);
    return CurlFailure(result, m_lastReply.c_str());
}

CURLcode CurlFtp::Transfer() {
    // Driven through a multi handle with a short wait: libcurl 7.88 sometimes misses the reply
    // to EPSV or PASV and would then sit out the one-second wait of curl_easy_perform.
    constexpr int kWaitMilliseconds = 5;
    CURLMcode status = curl_multi_add_handle(m_multi, m_curl);
    CURLcode result = CURLE_OK;
    bool done = false;
    while (status == CURLM_OK && !done) {
        int running = 0;
        status = curl_multi_perform(m_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            result = message->data.result;
            done = true;
        }
        if (status == CURLM_OK && !done)
            status = curl_multi_poll(m_multi, nullptr, 0, kWaitMilliseconds, nullptr);
    }
    // The control connection, while the handle still knows it: CURL_SOCKET_BAD once closed.
    m_socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(m_curl, CURLINFO_ACTIVESOCKET, &m_socket);
    curl_multi_remove_handle(m_multi, m_curl);
    if (status != CURLM_OK) {
        std::snprintf(m_errorBuffer, sizeof m_errorBuffer, "%s", curl_multi_strerror(status));
        return CURLE_FAILED_INIT;
    }
    return result;
}

void CurlFtp::Dialogue(curl_infotype type, std::string_view bytes) {
    const bool sent = type == CURLINFO_HEADER_OUT;
    (sent ? m_sent : m_received).Feed(bytes, [&](const std::string& line) {
        Raise([&] { m_events->FtpReply(line); });
        if (!sent) m_greeted = true;
        // The PWD that follows the login is answered while FtpOperation reads 10.
        if (sent && m_operation == kConnect && line == "PWD") m_operation = kOperationPwd;
        if (!sent && m_operation == kOperationPwd && IsFinalReply(line)) m_operation = kConnect;
        if (sent && m_operation == kConnect && line == "FEAT") m_inFeat = true;
        if (!sent && m_inFeat && OffersMlsd(line)) m_mlsd = true;
        if (!sent && m_inFeat && OffersTls(line)) m_offersTls = true;
        if (sent && !m_quoted.empty() && line == m_quoted) m_awaitingQuoteReply = true;
        // MLST's facts come on a line of their own inside its reply, after one blank.
        if (!sent && m_awaitingQuoteReply && line.starts_with(' ')) m_quoteFacts = line.substr(1);
        if (sent || !IsFinalReply(line)) return;
        m_lastReply = line;
        m_inFeat = false;
        if (m_awaitingQuoteReply) {
            m_quoteReply = line;
            m_awaitingQuoteReply = false;
        }
    });
}

void CurlFtp::Raise(const std::function<void()>& event) {
    // After a failed handler the transfer runs to its end without events, so the session
    // stays usable; the failure is raised when the call returns.
    if (m_events == nullptr || m_eventFailure) return;
    try {
        event();
    } catch (...) {
        if (!m_eventFailure) m_eventFailure = std::current_exception();
    }
}

size_t CurlFtp::WriteBody(char* data, size_t size, size_t count, void* self) {
    auto* ftp = static_cast<CurlFtp*>(self);
    const size_t bytes = size * count;
    ftp->m_bodyBytes += static_cast<std::int64_t>(bytes);
    // A hostile host could send without end: past the maximum the transfer is cut off.
    if (ftp->m_bodyBytes > ftp->m_transferMaximum) {
        ftp->m_transferFailure = std::make_exception_ptr(
            TransferError(TransferFault::TooLarge, CURLE_FILESIZE_EXCEEDED,
                          "the host sent more than " + std::to_string(ftp->m_transferMaximum) +
                              " bytes for " + ftp->m_target + " (TRANSFER_MAXIMUM)",
                          ""));
        return 0;
    }
    try {
        if (ftp->m_body) ftp->m_body(std::string_view(data, bytes));
    } catch (...) {
        ftp->m_transferFailure = std::current_exception();
        return 0;
    }
    return bytes;
}

int CurlFtp::Debug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto* ftp = static_cast<CurlFtp*>(self);
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT)
        ftp->Dialogue(type, std::string_view(data, size));
    return 0;
}

int CurlFtp::Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* ftp = static_cast<CurlFtp*>(self);
    if (!ftp->m_watchStop || !ftp->Stopping()) return 0;
    return 1;
}

}  // namespace zentrel::platform
