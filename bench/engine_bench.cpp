// Runs the scan engine once over a local site with a silent view and prints what it took.
//
//     engine_bench START_PAGE [--set KEY=VALUE]...
//
// Prints one line: seconds, outcome and the sizes of the result lists.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Program.h"
#include "common/RunError.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "platform/RunView.h"
#include "platform/SoundPlayer.h"
#include "scan/ScanEngine.h"
#include "settings/Configuration.h"
#include "settings/SettingKeys.h"

namespace {

using namespace zentrel;

// Local runs never reach the host.
class NoFtp : public platform::FtpXCtl {
public:
    void SetEvents(platform::FtpEvents*) override {}
    void SetFtpNoPassive(bool) override {}
    void SetFtpHost(const std::string&) override {}
    void SetFtpPort(std::int16_t) override {}
    void SetFtpUser(const std::string&) override {}
    void SetFtpPassword(const std::string&) override {}
    void SetFtpAccount(const std::string&) override {}
    void FtpConnect() override { Refuse(); }
    void SetNumericOptions(std::int32_t, std::int16_t) override {}
    std::int16_t FtpConnected() override { return 0; }
    void FtpList(const std::string&) override { Refuse(); }
    void FtpList() override { Refuse(); }
    void SetFtpFileMask(const std::string&) override {}
    std::string FtpGetBytes(const std::string&) override { Refuse(); }
    void FtpDeleteFile(const std::string&) override { Refuse(); }
    void FtpRemoveDirectory(const std::string&) override { Refuse(); }
    void FtpDisconnect() override {}
    std::int32_t FtpOperation() override { return 0; }
    bool FtpIsDirectory(const std::string&) override { Refuse(); }
    void SetStopFlag(const std::atomic<bool>*) override {}
    void SetTransferMaximum(std::int64_t) override {}

private:
    // Throws for any call that would need a host. As [[noreturn]] it also lets overrides that have
    // a result, such as FtpGetBytes and FtpIsDirectory, do without a return statement.
    [[noreturn]] static void Refuse() { throw common::RunError(5, "No FTP in the benchmark"); }
};

// Answers at once with default-made answers, so no network time gets into the measured seconds.
class NoHttp : public platform::HttpClient {
public:
    void SetStopFlag(const std::atomic<bool>*) override {}
    std::vector<platform::HttpAnswer> FetchAll(const std::vector<std::string>& urls,
                                               const platform::FetchControl&) override {
        // One answer per address, so the result is as long as the request; an empty request gives
        // an empty result.
        return std::vector<platform::HttpAnswer>(urls.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_bench START_PAGE [--set KEY=VALUE]...\n");
        return 64;
    }
    common::Program program;
    // The defaults go in before the values below and the --set loop, since filling them in later
    // could overwrite both.
    settings::SetDefaults(program);
    program.profile.START_PATH = argv[1];
    program.profile.CHECK_DUPES = 1;
    program.profile.GET_STATS = 1;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value is the next argument, and ++i steps over it. A stray word, or --set as the
        // last argument, leaves the setting empty; it then has no '=' and ends in the error below.
        const std::string setting = arg == "--set" && i + 1 < argc ? argv[++i] : "";
        // Only the first '=' splits, so a value may hold more of them: KEY=a=b gives KEY and a=b.
        const std::size_t equals = setting.find('=');
        const std::string error = equals == std::string::npos
                                      ? "expected --set KEY=VALUE, got " + arg
                                      : settings::ApplySetting(program, setting.substr(0, equals),
                                                               setting.substr(equals + 1));
        // An empty text means the setting was taken. Stopping here leaves nothing behind, as the
        // data folder is not made yet.
        if (!error.empty()) {
            std::fprintf(stderr, "engine_bench: %s\n", error.c_str());
            return 64;
        }
    }
    // mkdtemp writes the folder's real name over the six X, so this must be a writable array. Each
    // run thus starts with an empty data folder.
    char folder[] = "/tmp/zentrel-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    program.dataFolder = folder;

    // These are declared before the engine that is given them, so they are destroyed after it.
    platform::QuietRunView view;
    NoFtp ftp;
    NoHttp http;
    platform::SilentSoundPlayer sound;
    scan::ScanEngine engine(program, view, ftp, http, sound);
    // Only HostHandler lies between the two clock readings; making the objects and removing the
    // folder are not counted. A steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    const scan::RunOutcome outcome = engine.HostHandler();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::filesystem::remove_all(folder);

    std::printf(
        "seconds %.3f outcome %s files %zu references %zu invalid %zu ignored %zu unused %zu "
        "duplicates %zu\n",
        seconds.count(), scan::OutcomeName(outcome), program.FileList.Count(),
        program.ReferenceList.Count(), program.InvalidReferences.Count(),
        program.IgnoredReferences.Count(), program.UnusedList.Count(),
        program.DuplicateList.Count());
    // An aborted run also returns 0; the outcome in the printed line tells it from a finished one.
    return outcome == scan::RunOutcome::Failed ? 1 : 0;
}
