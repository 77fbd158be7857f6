// Runs the scan engine over one site twice, locally and through the real FTP server on
// loopback, and prints both times.
//
//     remote_bench SITE_FOLDER [DELAY_MS [CONNECTIONS...]]   (the folder holds index.html,
//                                                           as make_site.py writes it)
//
// The FTP server serves the folder's parent; other files there are listed but not scanned.
// With DELAY_MS the server acts as a host that many milliseconds of round trip away: the
// greeting, each command's first reply and each data connection's accept wait DELAY_MS; the 226
// after a transfer arrives with its data and does not. The remote run is made once per
// CONNECTIONS value (FTP_CONNECTIONS; the default setting when none is given).
//
// Prints one line per mode: seconds, outcome, list sizes; for the remote run also the round
// trips per fetched page (commands sent plus data connections opened, counted in the trace);
// then the ratio and the login count.

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/CurlFtp.h"
#include "platform/CurlHttp.h"
#include "platform/SoundPlayer.h"
#include "scan/ScanEngine.h"
#include "settings/Configuration.h"
#include "support/RecordingView.h"
#include "support/Servers.h"

namespace {

using namespace zentrel;

struct Result {
    double seconds = 0;
    scan::RunOutcome outcome = scan::RunOutcome::Failed;
    std::size_t directories = 0, files = 0, references = 0, invalid = 0, unused = 0;
    std::size_t pages = 0, roundTrips = 0;
};

// Commands sent and data connections opened, as the trace shows them: every command waits
// for a reply, every data connection for its accept.
std::size_t RoundTrips(const std::vector<std::string>& trace) {
    std::size_t trips = 0;
    for (const std::string& line : trace) {
        if (line.empty() || std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == ' ' ||
            line.rfind("Zentrel", 0) == 0)
            continue;
        trips += line == "EPSV" || line == "PASV" ? 2 : 1;
    }
    return trips;
}

// One run with a fresh program; a host name makes it remote, on connections (0: the default).
Result Run(const std::string& startPath, const testsupport::FtpServer* server,
           int connections = 0) {
    testsupport::TempFolder data;
    common::Program program;
    settings::SetDefaults(program);
    program.dataFolder = data.Path();
    program.profile.START_PATH = startPath;
    program.profile.CHECK_DUPES = 1;
    program.profile.GET_STATS = 1;
    if (connections > 0) program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(connections);
    if (server != nullptr) {
        program.profile.HOST_NAME = "127.0.0.1";
        program.profile.HOST_PORT = static_cast<std::int16_t>(server->Port());
        program.profile.USER_NAME = server->Options().user;
        program.profile.USER_PASSWORD = server->Options().password;
    }
    testsupport::RecordingView view;
    platform::CurlFtp ftp;
    platform::CurlHttp http;
    platform::SilentSoundPlayer sound;
    scan::ScanEngine engine(program, view, ftp, http, sound);
    const auto start = std::chrono::steady_clock::now();
    Result result;
    result.outcome = engine.HostHandler();
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.directories = program.DirectoryList.Count();
    result.files = program.FileList.Count();
    result.references = program.ReferenceList.Count();
    result.invalid = program.InvalidReferences.Count();
    result.unused = program.UnusedList.Count();
    result.pages = program.GetFileList.Count();
    result.roundTrips = RoundTrips(view.traces);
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
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: remote_bench SITE_FOLDER [DELAY_MS [CONNECTIONS...]]\n");
        return 64;
    }
    const std::filesystem::path site = std::filesystem::absolute(argv[1]);
    // The host serves the site's parent, so the site is a folder below "/" as on a real host
    // and its "../" references resolve the same way in both runs.
    testsupport::FtpServerOptions options;
    options.root = site.parent_path();
    if (argc >= 3) options.delayMs = std::stoi(argv[2]);
    std::vector<int> connections;
    for (int i = 3; i < argc; ++i) connections.push_back(std::stoi(argv[i]));
    if (connections.empty()) connections.push_back(0);
    testsupport::FtpServer server(options);

    const Result local = Run((site / "index.html").string(), nullptr);
    Print("local", local);
    bool allSame = true;
    const std::string startPath =
        (std::filesystem::path("/") / site.filename() / "index.html").string();
    for (const int count : connections) {
        const int loginsBefore = server.Logins();
        const Result remote = Run(startPath, &server, count);
        Print("remote", remote);
        const bool same = local.files == remote.files && local.references == remote.references &&
                          local.invalid == remote.invalid && local.unused == remote.unused;
        std::printf("        connections %s  remote/local %.1f  logins %d  same list sizes %s\n",
                    count > 0 ? std::to_string(count).c_str() : "default",
                    remote.seconds / (local.seconds > 0 ? local.seconds : 1e-9),
                    server.Logins() - loginsBefore, same ? "yes" : "no");
        std::fflush(stdout);
        allSame = allSame && same && remote.outcome == scan::RunOutcome::Finished;
    }
    return allSame ? 0 : 1;
}
