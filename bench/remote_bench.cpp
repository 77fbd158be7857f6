// Runs the scan engine over one site twice, locally and through the real FTP server on
// loopback, and prints both times.
//
//     remote_bench SITE_FOLDER        (the folder holds index.html, as make_site.py writes it)
//
// The FTP server serves the folder's parent; other files there are listed but not scanned.
//
// Prints one line per mode: seconds, outcome, list sizes; then the ratio and the login count.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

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
};

// One run with a fresh program; a host name makes it remote.
Result Run(const std::string& startPath, const testsupport::FtpServer* server) {
    testsupport::TempFolder data;
    common::Program program;
    settings::SetDefaults(program);
    program.dataFolder = data.Path();
    program.profile.START_PATH = startPath;
    program.profile.CHECK_DUPES = 1;
    program.profile.GET_STATS = 1;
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
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: remote_bench SITE_FOLDER\n");
        return 64;
    }
    const std::filesystem::path site = std::filesystem::absolute(argv[1]);
    // The host serves the site's parent, so the site is a folder below "/" as on a real host
    // and its "../" references resolve the same way in both runs.
    testsupport::FtpServerOptions options;
    options.root = site.parent_path();
    testsupport::FtpServer server(options);

    const Result local = Run((site / "index.html").string(), nullptr);
    const Result remote = Run("/" + site.filename().string() + "/index.html", &server);
    Print("local", local);
    Print("remote", remote);
    const bool same = local.files == remote.files && local.references == remote.references &&
                      local.invalid == remote.invalid && local.unused == remote.unused;
    std::printf("remote/local %.1f  logins %d  same list sizes %s\n",
                remote.seconds / (local.seconds > 0 ? local.seconds : 1e-9), server.Logins(),
                same ? "yes" : "no");
    return same && remote.outcome == scan::RunOutcome::Finished ? 0 : 1;
}
