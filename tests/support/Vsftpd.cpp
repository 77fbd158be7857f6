/*
 * Runs a real vsftpd, and holds the launching, probing and stopping code that other server classes
 * share. The constructor opens the served folder, creates a system account if asked, then tries up
 * to five free ports. Launch writes the configuration, and LaunchServer reports success only when
 * the port answers and the child still lives. A pid of -1 means no server, which lets StopServer
 * be called again without effect. The destructor stops the server before it removes the account,
 * as userdel refuses a user with running processes.
 */
#include "Vsftpd.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ProcessTree.h"
#include "Servers.h"

extern char** environ;

namespace zentrel::testsupport {

namespace fs = std::filesystem;

namespace {

// Runs a command and waits for it; its exit status.
int RunCommand(std::vector<std::string> words) {
    // The pointers lead into words, which is a copy that outlives the spawn. posix_spawn searches
    // no PATH, so the first word must be a full path.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 stands for a command that was not started or was ended by a signal, so it never looks
    // like success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// passwd and shadow are locked while another user is added: try again for a while.
void RunWithRetries(const std::vector<std::string>& words) {
    // Up to 50 tries with 100 ms between them, about 5 seconds plus the commands' own time. Any
    // failure is retried, not just a locked file.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (RunCommand(words) == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("failed: " + words[0]);
}

std::string RandomWord() {
    std::random_device device;
    std::string word;
    // A remainder of 0 gives 'a' and 25 gives 'z', so the word fits in an account name.
    for (int i = 0; i < 8; ++i) word += static_cast<char>('a' + device() % 26);
    return word;
}

}  // namespace

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

void OpenToOthers(const fs::path& root) {
    const auto readable = fs::perms::others_read | fs::perms::group_read;
    const auto searchable = fs::perms::others_exec | fs::perms::group_exec;
    fs::permissions(root, readable | searchable, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Setting permissions follows links: it would change a target that may lie outside root,
        // and throw on a dangling one.
        if (entry.is_symlink()) continue;
        // Folders also need the search bit to be entered. Bits are only added: a file of 0600
        // becomes 0644, a folder of 0700 becomes 0755.
        fs::permissions(entry.path(), entry.is_directory() ? readable | searchable : readable,
                        fs::perm_options::add);
    }
}

bool LaunchServer(std::vector<std::string> words, int port, pid_t& pid) {
    // The server dies with the test, even one that crashes.
    words.insert(words.begin(), {"/usr/bin/setpriv", "--pdeathsig", "KILL"});
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        pid = -1;
        return false;
    }
    // A loaded machine can take seconds to start it; a server that exited lost its port.
    const auto exited = [&pid] {
        int status = 0;
        // With WNOHANG a running child gives 0. One that ended is reaped here, so pid is cleared
        // lest a later StopServer signal a reused number.
        if (waitpid(pid, &status, WNOHANG) != pid) return false;
        pid = -1;
        return true;
    };
    // Up to 800 rounds of 25 ms, about 20 seconds.
    for (int i = 0; i < 800; ++i) {
        if (Accepts(port)) {
            // Whoever took the port answers too; the server then ends at once, unable to bind it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return !exited();
        }
        if (exited()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    StopServer(pid);
    return false;
}

void StopServer(pid_t& pid) {
    // To kill(), 0 and -1 mean a whole process group or every process, so they must not get
    // through.
    if (pid <= 0) return;
    SignalTree(pid, SIGKILL);
    int status = 0;
    // Reaps the killed child, which would otherwise stay a zombie while the test runs.
    waitpid(pid, &status, 0);
    pid = -1;
}

VsftpdServer::VsftpdServer(VsftpdOptions options) : m_options(std::move(options)) {
    OpenToOthers(m_options.root);
    if (m_options.localUser) CreateUser();
    // The free port can be taken by another test before vsftpd binds it: then try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = RefusedPort();
        if (Launch()) return;
    }
    // A constructor that throws gets no destructor call, so the account is removed here. The
    // failed launches have left no process behind.
    RemoveUser();
    throw std::runtime_error("vsftpd did not start on port " + std::to_string(m_port));
}

bool VsftpdServer::Launch() {
    const fs::path config = m_state.Path() / "vsftpd.conf";
    {
        std::ofstream out(config);
        out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
            << "listen_port=" << m_port << "\nbackground=NO\n"
            << "secure_chroot_dir=/var/run/vsftpd/empty\nseccomp_sandbox=NO\n"
            << "xferlog_enable=NO\nsyslog_enable=NO\nwrite_enable=YES\n"
            << "pasv_address=127.0.0.1\nmax_per_ip=0\nmax_clients=0\n"
            // Sessions of a test that crashed end on their own.
            << "idle_session_timeout=30\ndata_connection_timeout=30\n";
        // A local user starts in root, its home, but sees the machine's real paths, as chroot is
        // off; for anonymous logins root itself is "/".
        if (m_options.localUser) {
            out << "anonymous_enable=NO\nlocal_enable=YES\nchroot_local_user=NO\n"
                << "pam_service_name=vsftpd\nuserlist_enable=NO\n";
        } else {
            out << "anonymous_enable=YES\nno_anon_password=YES\nlocal_enable=NO\n"
                << "anon_root=" << m_options.root.string() << "\n";
        }
        if (m_options.maxRate > 0) {
            out << "anon_max_rate=" << m_options.maxRate << "\n"
                << "local_max_rate=" << m_options.maxRate << "\n";
        }
        for (const auto& line : m_options.extraConfig) out << line << "\n";
    }
    return LaunchServer({"/usr/sbin/vsftpd", config.string()}, m_port, m_pid);
}

VsftpdServer::~VsftpdServer() {
    Stop();
    RemoveUser();
}

void VsftpdServer::Signal(int signal) const { SignalTree(m_pid, signal); }

void VsftpdServer::Stop() { StopServer(m_pid); }

void VsftpdServer::Pause() { Signal(SIGSTOP); }

void VsftpdServer::Resume() { Signal(SIGCONT); }

void VsftpdServer::CreateUser() {
    m_user = "zt" + RandomWord();
    m_password = "Pw-" + RandomWord();
    RunWithRetries({"/usr/sbin/useradd", "--no-create-home", "--home-dir", m_options.root.string(),
                    "--shell", "/bin/sh", m_user});
    // Set only once useradd has succeeded, so RemoveUser never deletes an account this object did
    // not create.
    m_userCreated = true;
    const fs::path input = m_state.Path() / "chpasswd";
    std::ofstream(input) << m_user << ":" << m_password << "\n";
    // RunCommand uses no shell, so sh is started for the redirection. The password stays out of
    // the command line, and its file is removed afterwards.
    RunWithRetries({"/bin/sh", "-c", "/usr/sbin/chpasswd < " + input.string()});
    fs::remove(input);
}

void VsftpdServer::RemoveUser() {
    if (!m_userCreated) return;
    m_userCreated = false;
    RunWithRetries({"/usr/sbin/userdel", m_user});
}

}  // namespace zentrel::testsupport
