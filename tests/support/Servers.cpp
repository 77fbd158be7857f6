/*
 * Starts the test servers and reads back what tests need from them. Each server class turns its
 * settings into arguments for a Python script, which a ServerProcess runs and whose port it
 * learns. Classes with a temporary folder pass its path along, and later calls work through files
 * in it, such as the login log, the stall file and the authorized keys. The free functions make
 * the shared certificates, read fingerprints and find an unused port.
 */
#include "Servers.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "ProcessTree.h"
#include "Vsftpd.h"

namespace zentrel::testsupport {

namespace {

std::string Script(const char* name) { return std::string(ZENTREL_SUPPORT_DIR) + "/" + name; }

// The first line a command prints.
std::string FirstLineOf(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    char buffer[512] = {};
    // At most 511 bytes of the line are kept. A command that prints nothing yields "", since its
    // exit status is not looked at.
    const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    pclose(pipe);
    std::string line = read ? buffer : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

FtpServer::FtpServer(FtpServerOptions options) : m_options(std::move(options)) {
    // m_state is declared before m_process, so the folder exists before the script gets these
    // paths, and on destruction the server is killed before its folder goes.
    std::vector<std::string> arguments{"--root",       m_options.root.string(),
                                       "--user",       m_options.user,
                                       "--password",   m_options.password,
                                       "--login-log",  (m_state.Path() / "logins").string(),
                                       "--stall-file", (m_state.Path() / "stall").string()};
    for (const auto& path : m_options.deny) {
        arguments.push_back("--deny");
        arguments.push_back(path);
    }
    // An empty value leaves out the option as well, so the script never sees an option without its
    // value.
    const auto add = [&](const char* option, const std::string& value) {
        if (value.empty()) return;
        arguments.push_back(option);
        arguments.push_back(value);
    };
    add("--die-on", m_options.dieOn);
    add("--stall-on", m_options.stallOn);
    add("--hostile", m_options.hostile);
    add("--retr-fault", m_options.retrFault);
    // The seed matters only to the fault draw. Seed 0 is passed too, as "0" is not empty.
    if (!m_options.retrFault.empty()) add("--seed", std::to_string(m_options.seed));
    if (m_options.noMlsd) arguments.push_back("--no-mlsd");
    if (!m_options.tls.empty()) {
        // With "good" this ends in /good, to which .pem and .key are added. Plain FTP never gets
        // here and so does not have the certificates made.
        const std::string certificate = (TestCertificates() / m_options.certificate).string();
        add("--tls", m_options.tls);
        add("--cert", certificate + ".pem");
        add("--key", certificate + ".key");
    }
    if (m_options.delayMs > 0) add("--delay-ms", std::to_string(m_options.delayMs));
    if (m_options.maxPerIp > 0) add("--max-per-ip", std::to_string(m_options.maxPerIp));
    m_process = std::make_unique<ServerProcess>(Script("ftp_server.py"), arguments);
}

int FtpServer::Logins() const {
    const std::string log = TempFolder::Read(m_state.Path() / "logins");
    // Counts line ends, so a line still being written is not counted until its newline arrives.
    return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

void FtpServer::Stall(const std::string& mode) const { m_state.Write("stall", mode); }

// Removing a file that is not there is no error, so this may be called without a stall before it.
void FtpServer::Unstall() const { std::filesystem::remove(m_state.Path() / "stall"); }

WebSiteServer::WebSiteServer(const std::filesystem::path& root,
                             const std::vector<std::string>& faults)
    : m_process(Script("web_site_server.py"), [&] {
          // The list is built inside the initializer because a ServerProcess starts its script on
          // construction and cannot be assigned later. One fault "die:/a" gives: root, --fault,
          // die:/a.
          std::vector<std::string> arguments{root.string()};
          for (const std::string& fault : faults) {
              arguments.emplace_back("--fault");
              arguments.emplace_back(fault);
          }
          return arguments;
      }()) {}

std::string WebSiteServer::Origin() const {
    return "http://127.0.0.1:" + std::to_string(m_process.Port());
}

NginxServer::NginxServer(const std::filesystem::path& root, bool tls, const std::string& extra)
    : m_tls(tls) {
    std::vector<std::string> arguments{std::filesystem::absolute(root).string(),
                                       m_state.Path().string()};
    if (tls) {
        arguments.emplace_back("--tls");
        arguments.emplace_back(TestCertificates().string());
    }
    if (!extra.empty()) {
        arguments.emplace_back("--extra");
        arguments.emplace_back(extra);
    }
    m_process = std::make_unique<ServerProcess>(Script("nginx_server.py"), arguments);
    // The port is printed before nginx listens on it.
    for (int tries = 0; tries < 200 && !Accepts(m_process->Port()); ++tries) usleep(20000);
    // The loop above waits up to 200 times 20 ms, about 4 seconds. On failure the log is read into
    // the message first; then unwinding destroys m_process and the folder.
    if (!Accepts(m_process->Port())) {
        throw std::runtime_error("nginx did not start: " +
                                 TempFolder::Read(m_state.Path() / "error.log"));
    }
}

std::string NginxServer::Origin() const {
    return std::string(m_tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_process->Port());
}

const std::filesystem::path& TestCertificates() {
    // Both statics are set up once, on the first call, and in this order, as the script writes
    // into the folder. If the script fails, the exception leaves made unset and the next call
    // tries again. The folder lasts until the process exits.
    static const TempFolder folder;
    static const bool made = [] {
        const std::string command =
            "/usr/bin/python3 " + Script("make_certs.py") + " " + folder.Path().string();
        if (std::system(command.c_str()) != 0) throw std::runtime_error("make_certs.py failed");
        return true;
    }();
    (void)made;
    return folder.Path();
}

std::string CertificateFingerprint(const std::filesystem::path& pem) {
    const std::string line =
        FirstLineOf("openssl x509 -noout -fingerprint -sha256 -in " + pem.string());
    // "sha256 Fingerprint=AB:CD" gives "AB:CD"; a line without "=", as when openssl prints
    // nothing, gives "".
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? "" : line.substr(equals + 1);
}

SftpServer::SftpServer()
    : m_process(std::make_unique<ServerProcess>(
          Script("sftp_server.py"), std::vector<std::string>{"--state", m_state.Path().string()})) {
}

std::string SftpServer::User() const {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

std::string SftpServer::HostKeyFingerprint() const {
    // "256 SHA256:... comment (ED25519)"
    const std::string line =
        FirstLineOf("ssh-keygen -l -E sha256 -f " + (m_state.Path() / "host_key.pub").string());
    const std::size_t start = line.find(' ');
    // For "256 SHA256:abc me (ED25519)" start is 3 and end 14, so 10 characters from 4 on are
    // "SHA256:abc". On an empty line start + 1 wraps to 0, which is harmless, and the next line
    // returns "".
    const std::size_t end = line.find(' ', start + 1);
    return start == std::string::npos ? "" : line.substr(start + 1, end - start - 1);
}

void SftpServer::Authorize(const std::filesystem::path& publicKey) const {
    // Appending keeps the keys already in the file. The temporary stream closes at the end of the
    // statement, so the new key is written when the call returns.
    std::ofstream(m_state.Path() / "authorized_keys", std::ios::app) << TempFolder::Read(publicKey);
}

// Signals the script and every process below it, because halting the script alone would leave its
// children answering.
void SftpServer::Pause() const { SignalTree(m_process->Pid(), SIGSTOP); }

void SftpServer::Resume() const { SignalTree(m_process->Pid(), SIGCONT); }

HttpServer::HttpServer(int ports)
    : m_process(Script("http_server.py"), {"--ports", std::to_string(ports)}) {}

std::string HttpServer::Url(const std::string& path, std::size_t host) const {
    // at() throws std::out_of_range for a host beyond the ports the server printed.
    return "http://127.0.0.1:" + std::to_string(m_process.Ports().at(host)) + path;
}

std::string HttpServer::Stats(bool reset) const {
    // A plain GET of its own, so that reading the counters is not a check under test.
    CURL* easy = curl_easy_init();
    if (easy == nullptr) throw std::runtime_error("curl_easy_init failed");
    std::string body;
    const std::string url = Url(reset ? "/reset" : "/stats");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // A server that hangs makes the call fail after 10 seconds instead of blocking the test.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char* data, size_t size, size_t count, void* out) -> size_t {
            static_cast<std::string*>(out)->append(data, size * count);
            return size * count;
        });
    const CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    // Only a failed transfer throws; a reply with an HTTP error status still returns its body.
    if (result != CURLE_OK) throw std::runtime_error("cannot read the server's counters");
    return body;
}

int RefusedPort() {
    // Bind a free port and close it again: nothing listens there afterwards.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0, so the kernel picks a free port and getsockname reads back which one.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("bind failed");
    }
    // From here on another process may take the port, so callers that start a server on it try
    // again with a new one.
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace zentrel::testsupport
