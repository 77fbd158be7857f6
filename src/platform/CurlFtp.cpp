#include "CurlFtp.h"

#include <poll.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include "CurlSupport.h"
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

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool HasLineBreak(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// URL path of a host path. curl turns "%2F" into the leading "/" of an absolute host path.
std::string EncodePath(const std::string& hostPath) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded = "/";
    std::size_t i = 0;
    if (!hostPath.empty() && hostPath[0] == '/') {
        encoded += "%2F";
        i = 1;
    }
    for (; i < hostPath.size(); ++i) {
        const auto c = static_cast<unsigned char>(hostPath[i]);
        if (c == '/' || IsUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

std::string BuildUrl(const std::string& host, std::uint16_t port, const std::string& hostPath) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    const bool bareIpv6 = host.find(':') != std::string::npos && host.front() != '[';
    const std::string hostPart = bareIpv6 ? "[" + host + "]" : host;
    CURLUcode result = curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0);
    if (result == CURLUE_OK) result = curl_url_set(url.get(), CURLUPART_HOST, hostPart.c_str(), 0);
    if (result == CURLUE_OK && port != 0)
        result = curl_url_set(url.get(), CURLUPART_PORT, std::to_string(port).c_str(), 0);
    if (result == CURLUE_OK)
        result = curl_url_set(url.get(), CURLUPART_PATH, EncodePath(hostPath).c_str(), 0);
    char* text = nullptr;
    if (result == CURLUE_OK) result = curl_url_get(url.get(), CURLUPART_URL, &text, 0);
    if (result != CURLUE_OK) throw CurlFailure(CURLE_URL_MALFORMAT, curl_url_strerror(result));
    std::string built = text;
    curl_free(text);
    return built;
}

// A final reply line: three digits and a blank (a "257-" line continues the reply).
bool IsFinalReply(const std::string& line) {
    return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2])) && line[3] == ' ';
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
    Prepare("");
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    Perform(kConnect);
}

std::int16_t CurlFtp::FtpConnected() {
    if (m_socket == CURL_SOCKET_BAD) return 0;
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
    RequireConnection();
    Prepare(directory);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 1L);
    // curl hands an ASCII listing over with LF line ends; each DirItem carries CR LF again.
    LineAssembler listing;
    const auto deliver = [this](const std::string& line) {
        if (m_events != nullptr) m_events->DirItem(line + "\r\n");
    };
    m_body = [&](std::string_view bytes) {
        listing.Feed(bytes, [&](const std::string& line) { Raise([&] { deliver(line); }); });
        return true;
    };
    Perform(kList);
    listing.Flush(deliver);
}

void CurlFtp::FtpGetFile(const std::string& hostPath, const std::string& localPath) {
    if (hostPath.empty() || hostPath.back() == '/')
        throw CurlFailure(CURLE_REMOTE_FILE_NOT_FOUND, ("not a file: " + hostPath).c_str());
    RequireConnection();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(localPath.c_str(), "wb"));
    if (!file)
        throw common::RunError(common::errors::kFileIo, "Path/File access error: " + localPath);
    try {
        Prepare(hostPath);
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
        m_body = [&](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        };
        Perform(kGetFile);
        if (m_bodyFailed)
            throw common::RunError(common::errors::kFileIo, "Path/File access error: " + localPath);
    } catch (...) {
        file.reset();
        std::remove(localPath.c_str());
        throw;
    }
    if (std::fclose(file.release()) != 0) {
        std::remove(localPath.c_str());
        throw common::RunError(common::errors::kFileIo, "Path/File access error: " + localPath);
    }
}

void CurlFtp::FtpDeleteFile(const std::string& hostPath) { Quote(kDelete, "DELE", hostPath); }

void CurlFtp::FtpRemoveDirectory(const std::string& hostPath) {
    Quote(kRemoveDirectory, "RMD", hostPath);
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
    Perform(operation);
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
        Perform(kDisconnect);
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
    const std::string url = BuildUrl(m_session.host, m_session.port, hostPath);
    curl_easy_reset(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &CurlFtp::Debug);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlFtp::WriteBody);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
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
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, m_limits.lowSpeedBytes);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, m_limits.lowSpeedSeconds);
    // A run may spend minutes between two requests (the analysis before QUIT); curl would
    // drop a session idle for 118 s and log in again.
    curl_easy_setopt(m_curl, CURLOPT_MAXAGE_CONN, 24L * 3600L);
}

void CurlFtp::Perform(std::int32_t operation) {
    m_operation = operation;
    m_errorBuffer[0] = '\0';
    m_eventFailure = nullptr;
    m_bodyFailed = false;
    m_sent.Clear();
    m_received.Clear();
    const CURLcode result = Transfer();
    m_received.Flush([this](const std::string& line) { Raise([&] { m_events->FtpReply(line); }); });
    m_operation = kIdle;
    m_body = nullptr;
    m_quoted.clear();
    m_awaitingQuoteReply = false;
    if (m_eventFailure) std::rethrow_exception(m_eventFailure);
    if (result != CURLE_OK) throw CurlFailure(result, m_errorBuffer);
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
        // The PWD that follows the login is answered while FtpOperation reads 10.
        if (sent && m_operation == kConnect && line == "PWD") m_operation = kOperationPwd;
        if (!sent && m_operation == kOperationPwd && IsFinalReply(line)) m_operation = kConnect;
        if (sent && !m_quoted.empty() && line == m_quoted) m_awaitingQuoteReply = true;
        if (!sent && m_awaitingQuoteReply && IsFinalReply(line)) {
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
    // A local write failure is raised after the transfer: aborting it would drop the session.
    if (ftp->m_body && !ftp->m_bodyFailed && !ftp->m_body(std::string_view(data, bytes)))
        ftp->m_bodyFailed = true;
    return bytes;
}

int CurlFtp::Debug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT)
        static_cast<CurlFtp*>(self)->Dialogue(type, std::string_view(data, size));
    return 0;
}

}  // namespace zentrel::platform
