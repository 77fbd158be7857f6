// Runs the scan engine over one site twice, locally and through a real server on loopback,
// and prints both times.
//
//     remote_bench SITE_FOLDER [--host KIND] [DELAY_MS [CONNECTIONS...]]
//
// The folder holds index.html, as make_site.py writes it. KIND is the server:
//     ftp     pyftpdlib (the default); with DELAY_MS it acts as a host that many milliseconds
//             of round trip away: the greeting, each command's first reply and each data
//             connection's accept wait DELAY_MS; the 226 after a transfer comes with its data
//     vsftpd  Debian's vsftpd, plain FTP, one process per session as on a real host
//     ftps    the same vsftpd with explicit TLS required for the login and every transfer, and
//             the control connection's TLS session required on each data connection
//     sftp    OpenSSH's sshd
// The server serves the folder's parent; other files there are listed but not scanned. The
// remote run is made once per CONNECTIONS value (FTP_CONNECTIONS; the default setting when none
// is given).
//
// Prints one line per mode: seconds, outcome, list sizes; for the remote run also the round
// trips per fetched page (commands sent plus data connections opened, counted in the trace),
// this process's CPU time (all threads) in all and per transfer (listings and files), then the
// ratio and, on pyftpdlib, the login count.

#include <sys/resource.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/CurlHttp.h"
#include "platform/NetworkFtp.h"
#include "platform/SoundPlayer.h"
#include "scan/ScanEngine.h"
#include "settings/Configuration.h"
#include "support/RecordingView.h"
#include "support/Servers.h"
#include "support/Vsftpd.h"

namespace {

using namespace zentrel;
namespace fs = std::filesystem;

struct Result {
    double seconds = 0;
    double cpuSeconds = 0;
    scan::RunOutcome outcome = scan::RunOutcome::Failed;
    std::size_t directories = 0, files = 0, references = 0, invalid = 0, unused = 0;
    std::size_t pages = 0, roundTrips = 0, transfers = 0;
};

// Where a remote run logs in; an empty host name makes the run local.
struct Host {
    std::string hostName;
    int port = 0;
    std::string user;
    std::string password;
    std::string caFile;
    std::string keyFile;
    std::string hostKey;
};

bool IsCommand(const std::string& line) {
    return !line.empty() && !std::isdigit(static_cast<unsigned char>(line[0])) && line[0] != ' ' &&
           line.rfind("Zentrel", 0) != 0;
}

// Commands sent and data connections opened, as the trace shows them: every command waits
// for a reply, every data connection for its accept.
std::size_t RoundTrips(const std::vector<std::string>& trace) {
    std::size_t trips = 0;
    for (const std::string& line : trace)
        if (IsCommand(line)) trips += line == "EPSV" || line == "PASV" ? 2 : 1;
    return trips;
}

// Listings and file transfers, each one data connection over FTP.
std::size_t Transfers(const std::vector<std::string>& trace) {
    std::size_t transfers = 0;
    for (const std::string& line : trace) {
        for (const char* command : {"RETR ", "MLSD", "LIST"})
            if (IsCommand(line) && line.rfind(command, 0) == 0) ++transfers;
    }
    return transfers;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One run with a fresh program on connections (0: the default).
Result Run(const std::string& startPath, const Host& host, int connections = 0) {
    testsupport::TempFolder data;
    common::Program program;
    settings::SetDefaults(program);
    program.dataFolder = data.Path();
    program.profile.START_PATH = startPath;
    program.profile.CHECK_DUPES = 1;
    program.profile.GET_STATS = 1;
    if (connections > 0) program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(connections);
    program.profile.HOST_NAME = host.hostName;
    if (!host.hostName.empty()) {
        program.profile.HOST_PORT = static_cast<std::int16_t>(host.port);
        program.profile.USER_NAME = host.user;
        program.profile.USER_PASSWORD = host.password;
        program.options.TLS_CA_FILE = host.caFile;
        program.options.SSH_KEY_FILE = host.keyFile;
        program.state.AcceptHostKey = host.hostKey;
    }
    testsupport::RecordingView view;
    platform::NetworkFtp ftp;
    platform::CurlHttp http;
    platform::SilentSoundPlayer sound;
    scan::ScanEngine engine(program, view, ftp, http, sound);
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    Result result;
    result.outcome = engine.HostHandler();
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpuSeconds = CpuSeconds() - cpuStart;
    result.directories = program.DirectoryList.Count();
    result.files = program.FileList.Count();
    result.references = program.ReferenceList.Count();
    result.invalid = program.InvalidReferences.Count();
    result.unused = program.UnusedList.Count();
    result.pages = program.GetFileList.Count();
    result.roundTrips = RoundTrips(view.traces);
    result.transfers = Transfers(view.traces);
    if (result.outcome != scan::RunOutcome::Finished)
        for (const auto& message : view.messages) std::fprintf(stderr, "%s\n", message.c_str());
    return result;
}

void Print(const char* mode, const Result& r) {
    const char* outcome = r.outcome == scan::RunOutcome::Finished  ? "finished"
                          : r.outcome == scan::RunOutcome::Aborted ? "aborted"
                                                                   : "failed";
    std::printf(
        "%-7s seconds %8.3f outcome %s directories %zu files %zu references %zu "
        "invalid %zu unused %zu\n",
        mode, r.seconds, outcome, r.directories, r.files, r.references, r.invalid, r.unused);
    if (r.roundTrips > 0) {
        std::printf("        pages fetched %zu  round trips %zu  per page %.2f\n", r.pages,
                    r.roundTrips, static_cast<double>(r.roundTrips) / static_cast<double>(r.pages));
    }
    if (r.transfers > 0) {
        std::printf("        cpu seconds %.3f  transfers %zu  cpu per transfer %.2f ms\n",
                    r.cpuSeconds, r.transfers,
                    1000.0 * r.cpuSeconds / static_cast<double>(r.transfers));
    }
}

// vsftpd serving root to a local user of its own, with TLS required when tls is set.
std::unique_ptr<testsupport::VsftpdServer> StartVsftpd(const fs::path& root, bool tls) {
    testsupport::VsftpdOptions options;
    options.root = root;
    options.localUser = true;
    if (tls) {
        const fs::path certificates = testsupport::TestCertificates();
        options.extraConfig = {"ssl_enable=YES",
                               "rsa_cert_file=" + (certificates / "good.pem").string(),
                               "rsa_private_key_file=" + (certificates / "good.key").string(),
                               "ssl_ciphers=HIGH",
                               "require_ssl_reuse=YES",
                               "force_local_logins_ssl=YES",
                               "force_local_data_ssl=YES"};
    }
    return std::make_unique<testsupport::VsftpdServer>(options);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string kind = "ftp";
    if (args.size() >= 3 && args[1] == "--host") {
        kind = args[2];
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    if (args.empty() || (kind != "ftp" && kind != "vsftpd" && kind != "ftps" && kind != "sftp")) {
        std::fprintf(stderr,
                     "usage: remote_bench SITE_FOLDER [--host ftp|vsftpd|ftps|sftp] "
                     "[DELAY_MS [CONNECTIONS...]]\n");
        return 64;
    }
    const fs::path site = fs::absolute(args[0]);
    std::vector<int> connections;
    for (std::size_t i = 2; i < args.size(); ++i) connections.push_back(std::stoi(args[i]));
    if (connections.empty()) connections.push_back(0);

    // The host serves the site's parent, so the site is a folder below "/" as on a real host
    // and its "../" references resolve the same way in both runs.
    std::unique_ptr<testsupport::FtpServer> pyftpdlib;
    std::unique_ptr<testsupport::VsftpdServer> vsftpd;
    std::unique_ptr<testsupport::SftpServer> sshd;
    Host host;
    std::string remoteStart = "/" + site.filename().string() + "/index.html";
    if (kind == "ftp") {
        testsupport::FtpServerOptions options;
        options.root = site.parent_path();
        if (args.size() >= 2) options.delayMs = std::stoi(args[1]);
        pyftpdlib = std::make_unique<testsupport::FtpServer>(options);
        host = {"127.0.0.1", pyftpdlib->Port(), options.user, options.password, "", "", ""};
    } else if (kind == "sftp") {
        sshd = std::make_unique<testsupport::SftpServer>();
        host = {"sftp://127.0.0.1",
                sshd->Port(),
                sshd->User(),
                "",
                "",
                sshd->ClientKey().string(),
                sshd->HostKeyFingerprint()};
        remoteStart = (site / "index.html").string();
    } else {
        vsftpd = StartVsftpd(site.parent_path(), kind == "ftps");
        host = {kind == "ftps" ? "ftpes://127.0.0.1" : "127.0.0.1",
                vsftpd->Port(),
                vsftpd->User(),
                vsftpd->Password(),
                (testsupport::TestCertificates() / "ca.pem").string(),
                "",
                ""};
    }

    const Result local = Run((site / "index.html").string(), Host{});
    Print("local", local);
    bool allSame = true;
    for (const int count : connections) {
        const int loginsBefore = pyftpdlib ? pyftpdlib->Logins() : 0;
        const Result remote = Run(remoteStart, host, count);
        Print(kind.c_str(), remote);
        const bool same = local.files == remote.files && local.references == remote.references &&
                          local.invalid == remote.invalid && local.unused == remote.unused;
        std::printf("        connections %s  remote/local %.1f  ",
                    count > 0 ? std::to_string(count).c_str() : "default",
                    remote.seconds / (local.seconds > 0 ? local.seconds : 1e-9));
        if (pyftpdlib) std::printf("logins %d  ", pyftpdlib->Logins() - loginsBefore);
        std::printf("same list sizes %s\n", same ? "yes" : "no");
        std::fflush(stdout);
        allSame = allSame && same && remote.outcome == scan::RunOutcome::Finished;
    }
    return allSame ? 0 : 1;
}
