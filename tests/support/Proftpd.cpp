/*
 * Runs a real proftpd for a test. The constructor opens the served folder to other users, then
 * takes a free port and launches, up to five times. Launch writes the configuration into the
 * object's temporary folder and lets LaunchServer fill m_pid, which Stop later passes to
 * StopServer.
 */
#include "Proftpd.h"

#include <fstream>
#include <stdexcept>

#include "Servers.h"
#include "Vsftpd.h"

namespace zentrel::testsupport {

namespace fs = std::filesystem;

namespace {

const fs::path kProftpdRoot = "/opt/zentrel-proftpd";

}  // namespace

ProftpdServer::ProftpdServer(const fs::path& root) : m_root(root) {
    if (!fs::exists(kProftpdRoot / "usr/sbin/proftpd"))
        throw std::runtime_error("proftpd is not unpacked in " + kProftpdRoot.string() +
                                 ": run scripts/install-deps");
    // The configuration runs sessions as nobody, who can list and read the folder only with the
    // permissions added here.
    OpenToOthers(m_root);
    // The free port can be taken by another test before proftpd binds it: then try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Chosen before Launch, which writes m_port into the configuration and then polls it.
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
        // The inner block closes the stream, so the whole configuration is on disk before proftpd
        // reads it.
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
    // The libraries lie below the unpacked root, where the loader does not look by itself. env
    // replaces itself with proftpd and -n keeps that in the foreground, so m_pid stays the
    // server's own.
    const std::string library =
        "LD_LIBRARY_PATH=" + (kProftpdRoot / "usr/lib/x86_64-linux-gnu").string();
    return LaunchServer({"/usr/bin/env", library, (kProftpdRoot / "usr/sbin/proftpd").string(),
                         "-n", "-q", "-c", config.string()},
                        m_port, m_pid);
}

void ProftpdServer::Stop() { StopServer(m_pid); }

}  // namespace zentrel::testsupport
