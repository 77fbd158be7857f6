#include "Proftpd.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ProcessTree.h"
#include "Servers.h"
#include "Vsftpd.h"

extern char** environ;

namespace zentrel::testsupport {

namespace fs = std::filesystem;

namespace {

const fs::path kProftpdRoot = "/opt/zentrel-proftpd";

}  // namespace

ProftpdServer::ProftpdServer(const fs::path& root) : m_root(root) {
    if (!fs::exists(kProftpdRoot / "usr/sbin/proftpd"))
        throw std::runtime_error("proftpd is not unpacked in " + kProftpdRoot.string() +
                                 ": run scripts/install-deps");
    OpenToOthers(m_root);
    // The free port can be taken by another test before proftpd binds it: then try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = RefusedPort();
        if (Launch()) return;
    }
    throw std::runtime_error("proftpd did not start on port " + std::to_string(m_port));
}

ProftpdServer::~ProftpdServer() { Stop(); }

bool ProftpdServer::Launch() {
    const fs::path state = m_state.Path();
    const fs::path config = state / "proftpd.conf";
    {
        std::ofstream out(config);
        // SocketBindTight: only 127.0.0.1 is bound, not every address of the machine.
        out << "ServerType standalone\nDefaultAddress 127.0.0.1\nSocketBindTight on\n"
            << "UseIPv6 off\nPort " << m_port << "\n"
            << "PidFile " << (state / "proftpd.pid").string() << "\n"
            << "ScoreboardFile " << (state / "scoreboard").string() << "\n"
            << "SystemLog " << (state / "system.log").string() << "\n"
            << "DelayTable none\nWtmpLog off\nTransferLog none\nUseFtpUsers off\n"
            << "User nobody\nGroup nogroup\nRequireValidShell off\nShowSymlinks on\n"
            << "MaxInstances 100\nTimeoutIdle 30\n"
            << "<Anonymous " << m_root.string() << ">\n"
            << "  User nobody\n  Group nogroup\n  UserAlias anonymous nobody\n"
            << "  RequireValidShell off\n</Anonymous>\n";
    }
    const std::string library =
        "LD_LIBRARY_PATH=" + (kProftpdRoot / "usr/lib/x86_64-linux-gnu").string();
    // The server dies with the test, even one that crashes.
    std::vector<std::string> words{
        "/usr/bin/env", library, "/usr/bin/setpriv",
        "--pdeathsig",  "KILL",  (kProftpdRoot / "usr/sbin/proftpd").string(),
        "-n",           "-q",    "-c",
        config.string()};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
        return false;
    }
    const auto exited = [this] {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
        m_pid = -1;
        return true;
    };
    for (int i = 0; i < 800; ++i) {
        if (Accepts(m_port)) {
            // Whoever took the port answers too; proftpd then ends at once, unable to bind it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return !exited();
        }
        if (exited()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    Stop();
    return false;
}

void ProftpdServer::Stop() {
    if (m_pid <= 0) return;
    SignalTree(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace zentrel::testsupport
